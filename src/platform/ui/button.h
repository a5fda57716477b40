#pragma once

#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace platform {

// A push button: a click (press and release on it without a drag) calls `onClick`.
class Button final : public Selectable {
public:
    Event onClick;  // bound calls from the scene, then listeners added in code

    // Runs the click as the pointer would, if the button is interactable.
    void Press();

    static auto reflect() {
        return Reflect<Button>("Button")
            .field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .method("Press", &Button::Press);
    }
};

}  // namespace platform
