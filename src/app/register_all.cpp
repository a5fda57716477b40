#include "app/game.h"

namespace app {

void registerAllTypes() {}

}  // namespace app
