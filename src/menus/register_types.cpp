#include "menus/register_types.h"

#include "menus/selection_ui_manager.h"
#include "menus/splash.h"

namespace menus {

void registerMenusTypes() {
    platform::types().add<Splash>();
    platform::types().add<SelectionUIManager>();
}

}  // namespace menus
