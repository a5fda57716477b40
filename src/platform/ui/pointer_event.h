#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// The up direction of the screen in screen pixels (whose y grows downwards).
inline constexpr Vec2 kScreenUp{0, -1};

// What a pointer handler is told: where the pointer is and how it moved, in screen pixels (origin
// at the top left of the window, y down). A handler marks the event used to say it took it.
struct PointerEvent {
    Vec2 position;       // screen pixels
    Vec2 delta;          // screen pixels moved since the previous event of this press
    Vec2 pressPosition;  // screen pixels where the press began
    bool used = false;   // set by a handler that took the event

    void use() { used = true; }

    static auto reflect() {
        return Reflect<PointerEvent>("PointerEvent")
            .field("position", &PointerEvent::position)
            .field("delta", &PointerEvent::delta)
            .field("pressPosition", &PointerEvent::pressPosition)
            .field("used", &PointerEvent::used);
    }
};

}  // namespace platform
