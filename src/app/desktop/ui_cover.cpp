#include "app/desktop/ui_cover.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

std::optional<PixelRect> wholePixelsOf(const std::array<platform::Vec2, 4>& quad, int windowWidth,
                                       int windowHeight) {
    float left = quad[0].x;
    float right = quad[0].x;
    float top = quad[0].y;
    float bottom = quad[0].y;
    for (const platform::Vec2& p : quad) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Along the axes every corner lies on a corner of the box and each side runs along one axis; a
    // turned quad, or one whose corners cross over, does not.
    constexpr float kSlack = 0.01f;
    auto near = [&](float a, float b) { return std::fabs(a - b) <= kSlack; };
    for (size_t i = 0; i < quad.size(); ++i) {
        const platform::Vec2& p = quad[i];
        const platform::Vec2& next = quad[(i + 1) % quad.size()];
        bool corner = (near(p.x, left) || near(p.x, right)) && (near(p.y, top) || near(p.y, bottom));
        if (!corner || (!near(p.x, next.x) && !near(p.y, next.y))) {
            return std::nullopt;
        }
    }
    // A pixel spans [x, x + 1): only those whole inside count, so a fractional edge moves inwards.
    auto inward = [](float v, bool up, int limit) {
        double r = up ? std::ceil(static_cast<double>(v)) : std::floor(static_cast<double>(v));
        return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(limit)));
    };
    PixelRect r{inward(left, true, windowWidth), inward(top, true, windowHeight),
                inward(right, false, windowWidth), inward(bottom, false, windowHeight)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1) {
        return std::nullopt;
    }
    return r;
}

}  // namespace app::desktop
