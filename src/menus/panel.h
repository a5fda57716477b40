#pragma once

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace menus {

// Shows or hides a panel of a dialog; an empty reference is skipped.
inline void setShown(const platform::Ref<platform::Object>& panel, bool shown) {
    if (panel) {
        panel->setActive(shown);
    }
}

}  // namespace menus
