/*
 * Starts the load of "Selection" as a routine on the level loader itself; without a loader nothing
 * is loaded.
 */
#include "menus/splash.h"

#include "gameplay/level_loader.h"

namespace menus {

void Splash::onStart() {
    if (levelLoader) {
        levelLoader->startRoutine(levelLoader->LoadAsynchronously("Selection"));
    }
}

platform::Reflect<Splash> Splash::reflect() {
    return platform::Reflect<Splash>("Splash").field("levelLoader", &Splash::levelLoader);
}

}  // namespace menus
