#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"

namespace platform {

class Object;

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend Affine2 operator*(const Affine2& m, const Affine2& n);
    // Empty when the map squashes the plane (a scale of 0).
    std::optional<Affine2> inverse() const;

    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 rotateScale(float degrees, Vec2 scale);
};

// A rectangle in an element's own frame, whose origin is the element's pivot.
struct UiRect {
    float xMin = 0;
    float yMin = 0;
    float width = 0;
    float height = 0;

    bool contains(Vec2 p) const {
        return p.x >= xMin && p.x <= xMin + width && p.y >= yMin && p.y <= yMin + height;
    }
    Vec2 center() const { return {xMin + width * 0.5f, yMin + height * 0.5f}; }
};

// Where an element lies: its rectangle in its own frame and the map from that frame to canvas
// units (origin at the canvas's bottom left, y up).
struct UiLayout {
    Affine2 toCanvas;
    UiRect rect;

    // Corners in canvas units: bottom left, bottom right, top right, top left of the rectangle.
    std::array<Vec2, 4> corners() const;
    bool contains(Vec2 canvasPoint) const;
};

// The whole canvas, `size` canvas units wide and high.
UiLayout canvasLayout(Vec2 size);
// A child laid out in its parent: by its RectTransform, or filling the parent when it has none;
// turned and scaled by the child's local rotation about z and its local scale.
UiLayout childLayout(const UiLayout& parent, const Object& child);
// The angle of a rotation about z in degrees, counter-clockwise on screen for positive values.
float screenAngle(Quat q);

}  // namespace platform
