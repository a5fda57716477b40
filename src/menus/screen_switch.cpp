/*
 * Hides one panel and then shows another, so a panel set as both ends up shown.
 */
#include "menus/screen_switch.h"

#include "menus/panel.h"

namespace menus {

void ScreenSwitch::Switch() {
    setShown(hide, false);
    setShown(show, true);
}

platform::Reflect<ScreenSwitch> ScreenSwitch::reflect() {
    return platform::Reflect<ScreenSwitch>("ScreenSwitch")
        .field("show", &ScreenSwitch::show)
        .field("hide", &ScreenSwitch::hide)
        .method("Switch", &ScreenSwitch::Switch);
}

}  // namespace menus
