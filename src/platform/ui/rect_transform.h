#pragma once

#include <array>
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// The rectangle of a UI element, laid out in its parent's rectangle (or the canvas) in canvas
// units, x right and y up. The anchors are fractions of the parent rectangle; with both anchors at
// one point the element has the size `sizeDelta`, and with them apart it stretches, `sizeDelta`
// then adding to the anchored span. `anchoredPosition` places the pivot relative to the anchors.
// Rotation and scale are those of the object's transform, turning about the pivot; a positive
// rotation about z turns the element counter-clockwise on screen. The object's own position is
// not used for layout.
class RectTransform final : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent rectangle, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};  // fraction of the parent rectangle, from its bottom left
    Vec2 anchoredPosition{};     // canvas units from the anchors' reference point to the pivot
    Vec2 sizeDelta{100, 100};    // canvas units added to the anchored span
    Vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle that stays put when it turns or scales

    // The object's world rotation; the UI turns the element by its angle about z.
    Quat rotation() const;
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees);
    Vec3 eulerAngles() const;

    // This rectangle's size in canvas units; (0, 0) when it is not under an active canvas.
    Vec2 size() const;
    // The pivot and the centre in screen pixels; empty when not under an active canvas.
    std::optional<Vec2> screenPosition() const;
    std::optional<Vec2> screenCenter() const;

    static auto reflect() {
        return Reflect<RectTransform>("RectTransform")
            .field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("pivot", &RectTransform::pivot);
    }
};

}  // namespace platform
