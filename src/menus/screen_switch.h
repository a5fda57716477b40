#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// A button's way between two panels that are not screens of the menu's switcher (the two layouts
// of the level list, a dialog and the screen under it).
class ScreenSwitch final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> show;  // activated; may be empty
    platform::Ref<platform::Object> hide;  // deactivated first; may be empty

    void Switch();

    static platform::Reflect<ScreenSwitch> reflect();
};

}  // namespace menus
