#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/toggle.h"

namespace menus {

// Shows a stored choice: turns on the toggle at `index` and the others off, without calling the
// toggles' events, so a visit stores nothing. The others are turned off here too because the
// toggles may join their group only after the screen's own enable step. An index outside the list
// leaves every toggle as it is.
inline void showChoice(std::initializer_list<platform::Ref<platform::Toggle>> toggles, int index) {
    if (index < 0 || index >= static_cast<int>(toggles.size())) {
        return;
    }
    if (const auto& on = toggles.begin()[index]) {
        on->setIsOnWithoutNotify(true);
    }
    int i = 0;
    for (const auto& t : toggles) {
        if (t && i != index) {
            t->setIsOnWithoutNotify(false);
        }
        ++i;
    }
}

// Index of the first toggle that is on, in the order given; -1 when none is.
inline int firstOn(std::initializer_list<platform::Ref<platform::Toggle>> toggles) {
    int i = 0;
    for (const auto& t : toggles) {
        if (t && t->isOn()) {
            return i;
        }
        ++i;
    }
    return -1;
}

// Index of `value` among `names`; -1 when it is none of them (exact, case-sensitive).
template <size_t N>
int indexOf(const char* const (&names)[N], const std::string& value) {
    for (size_t i = 0; i < N; ++i) {
        if (value == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace menus
