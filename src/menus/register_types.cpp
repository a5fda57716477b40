#include "menus/register_types.h"

#include "menus/splash.h"

namespace menus {

void registerMenusTypes() { platform::types().add<Splash>(); }

}  // namespace menus
