#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// The root of a screen-space UI: it covers the whole window. Its elements are laid out in canvas
// units for the reference resolution; the canvas scales them to the window by the smaller of the
// width and height ratios, so the reference rectangle always fits and the canvas grows along the
// other axis. Canvases draw in order of `sortOrder` (higher on top), equal ones in hierarchy order.
// A canvas below another canvas is laid out as an ordinary element of it.
class Canvas final : public Behaviour {
public:
    int32_t sortOrder = 0;                // higher draws on top and takes the pointer first
    Vec2 referenceResolution{1280, 720};  // canvas units the layout was made for

    // Screen pixels per canvas unit for the window's size.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;

    static auto reflect() {
        return Reflect<Canvas>("Canvas")
            .field("sortOrder", &Canvas::sortOrder)
            .field("referenceResolution", &Canvas::referenceResolution);
    }

protected:
    // Makes sure the world dispatches the pointer to this canvas.
    void onCreate() override;
};

}  // namespace platform
