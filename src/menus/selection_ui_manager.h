#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace menus {

// Keeps the player's cash on the menu screen.
class SelectionUIManager final : public platform::Behaviour {
public:
    platform::Ref<platform::Label> earningText;  // the cash label; may be empty

    static platform::Reflect<SelectionUIManager> reflect();

protected:
    void onLateFrame() override;
};

}  // namespace menus
