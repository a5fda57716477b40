/*
 * Finds the open screen or dialog that has the keyboard.
 */
#include "menus/focus_scope.h"

namespace menus {

FocusScope* FocusScope::top(platform::World& world) {
    FocusScope* top = nullptr;
    for (FocusScope* s : world.findAll<FocusScope>()) {
        if (s->isActiveAndEnabled()) {
            // There is no break: each later open scope replaces the earlier one, so with a screen
            // followed by its dialog the dialog is returned.
            top = s;
        }
    }
    return top;
}

platform::Reflect<FocusScope> FocusScope::reflect() {
    return platform::Reflect<FocusScope>("FocusScope")
        .field("firstSelected", &FocusScope::firstSelected)
        .field("backButton", &FocusScope::backButton)
        .field("keepLeftRight", &FocusScope::keepLeftRight)
        .field("keepReturn", &FocusScope::keepReturn);
}

}  // namespace menus
