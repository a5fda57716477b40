#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// Marks the main menu screen; it has no behaviour.
class MainMenu final : public platform::Behaviour {
public:
    static platform::Reflect<MainMenu> reflect();
};

}  // namespace menus
