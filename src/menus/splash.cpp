#include "menus/splash.h"

#include "gameplay/level_loader.h"

namespace menus {

void Splash::onStart() {
    if (levelLoader) {
        levelLoader->startRoutine(levelLoader->LoadAsynchronously("Selection"));
    }
}

}  // namespace menus
