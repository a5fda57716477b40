/*
 * Works out where elements lie by chaining affine maps from the canvas inwards. canvasLayout makes
 * the root and childLayout derives a child from its parent's finished layout, so parents come
 * first. A child's rectangle stays in its own frame with the pivot at the origin; corners maps it
 * out to the canvas, while contains maps a canvas point back in.
 */
#include "platform/ui/layout.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Applies n first and m second, so a chain reads from the outermost frame inwards.
Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

std::optional<Affine2> Affine2::inverse() const {
    float det = a * d - b * c;
    // Dividing by a determinant this small would give useless values; with no inverse, contains()
    // reports no hit.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        return std::nullopt;
    }
    float ia = d / det;
    float ib = -b / det;
    float ic = -c / det;
    float id = a / det;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Affine2::rotateScale(float degrees, Vec2 scale) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r);
    float sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
}

std::array<Vec2, 4> UiLayout::corners() const {
    float x0 = rect.xMin;
    float y0 = rect.yMin;
    float x1 = rect.xMin + rect.width;
    float y1 = rect.yMin + rect.height;
    return {toCanvas.apply({x0, y0}), toCanvas.apply({x1, y0}), toCanvas.apply({x1, y1}),
            toCanvas.apply({x0, y1})};
}

bool UiLayout::contains(Vec2 canvasPoint) const {
    auto inv = toCanvas.inverse();
    return inv && rect.contains(inv->apply(canvasPoint));
}

UiLayout canvasLayout(Vec2 size) {
    return {Affine2{}, UiRect{0, 0, size.x, size.y}};
}

float screenAngle(Quat q) {
    Vec3 x = q * kRight;
    // An x axis turned straight along the depth axis has no direction on screen, so the angle is
    // taken as 0.
    if (std::fabs(x.x) < 1e-9f && std::fabs(x.y) < 1e-9f) {
        return 0;
    }
    return std::atan2(x.y, x.x) * kRadToDeg;
}

UiLayout childLayout(const UiLayout& parent, const Object& child) {
    const UiRect& p = parent.rect;
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 sizeDelta{};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored{};
    if (auto* rt = child.getComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        sizeDelta = rt->sizeDelta;
        pivot = rt->pivot;
        anchored = rt->anchoredPosition;
    }
    float ax0 = p.xMin + p.width * anchorMin.x;
    float ax1 = p.xMin + p.width * anchorMax.x;
    float ay0 = p.yMin + p.height * anchorMin.y;
    float ay1 = p.yMin + p.height * anchorMax.y;
    // The anchors span a share of the parent and sizeDelta adds to it: width 200, anchors 0.25 and
    // 0.75 and sizeDelta 20 give 120. Where both anchors coincide, sizeDelta alone is the size.
    float w = ax1 - ax0 + sizeDelta.x;
    float h = ay1 - ay0 + sizeDelta.y;
    Vec2 at{ax0 + (ax1 - ax0) * pivot.x + anchored.x, ay0 + (ay1 - ay0) * pivot.y + anchored.y};
    Vec3 s = child.localScale();
    UiLayout out;
    // The turn and scale come first, about the pivot, and the move to the parent's frame after
    // them; swapped, they would turn and scale the offset too.
    out.toCanvas = parent.toCanvas * Affine2::translate(at) *
                   Affine2::rotateScale(screenAngle(child.localRotation()), {s.x, s.y});
    out.rect = UiRect{-pivot.x * w, -pivot.y * h, w, h};
    return out;
}

}  // namespace platform
