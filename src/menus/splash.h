#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {
class LevelLoader;
}

namespace menus {

// The first scene's hand-over: loads the menu scene "Selection" in the background.
class Splash final : public platform::Behaviour {
public:
    platform::Ref<gameplay::LevelLoader> levelLoader;  // shows the loading panel and its progress

    static platform::Reflect<Splash> reflect();

protected:
    void onStart() override;
};

}  // namespace menus
