#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// A screen or dialog whose buttons and toggles the keyboard reaches. While several are open, the
// last one in hierarchy order (a dialog above its screen) has the keys.
class FocusScope final : public platform::Behaviour {
public:
    platform::Ref<platform::Object>
        firstSelected;                           // focused when the scope opens; empty: the top left control
    platform::Ref<platform::Object> backButton;  // pressed by Escape; empty: Escape is left to the screen
    bool keepLeftRight = false;  // Left and Right belong to the screen; the focus moves with Up/Down
    bool keepReturn = false;     // Return belongs to the screen

    // The scope that has the keys now: the last open one in hierarchy order; null when none is.
    static FocusScope* top(platform::World& world);

    static platform::Reflect<FocusScope> reflect();
};

}  // namespace menus
