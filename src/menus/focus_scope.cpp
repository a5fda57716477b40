/*
 * Lists the four keyboard focus settings for reflection; the class holds data and has no logic of
 * its own.
 */
#include "menus/focus_scope.h"

namespace menus {

platform::Reflect<FocusScope> FocusScope::reflect() {
    return platform::Reflect<FocusScope>("FocusScope")
        .field("firstSelected", &FocusScope::firstSelected)
        .field("backButton", &FocusScope::backButton)
        .field("keepLeftRight", &FocusScope::keepLeftRight)
        .field("keepReturn", &FocusScope::keepReturn);
}

}  // namespace menus
