#pragma once

#include "platform/core/behaviour.h"

namespace platform {

// The base of the controls the player presses: buttons, toggles and sliders.
class Selectable : public Behaviour {
public:
    bool interactable = true;  // false: the control ignores the pointer (but still stops it)

    // The own flag, the component enabled on an active object, and every canvas group above
    // letting the player interact.
    bool isInteractable() const;
};

}  // namespace platform
