/*
 * Turns a draw item into textured geometry: sliceQuads cuts a bordered sprite into up to nine
 * quads, fillFan gives the outline of a partly filled image. Both work in fractions of the
 * rectangle and map them to the item's corners through the two edges leaving corner 0, so a
 * rotated rectangle needs no special case. Neither reads corner 2, which is taken to complete the
 * parallelogram.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

using Method = Image::FillMethod;

// The fan in sprite coordinates.
std::vector<Vec2> fanInSprite(const DrawItem& item) {
    float amount = std::isnan(item.fillAmount) ? 0.0f : math::clamp01(item.fillAmount);
    if (!item.filled) {
        amount = 1;
    }
    if (amount <= 0) {
        return {};
    }
    Method method = item.filled ? item.fillMethod : Method::Horizontal;
    int origin = item.fillOrigin;
    if (method == Method::Horizontal || method == Method::Vertical) {
        // Origin 1 fills from the far end: amount 0.25 covers 0.75 to 1, while other origins cover
        // 0 to 0.25. An unfilled item arrives here with amount 1 and gets the full square.
        float lo = origin == 1 ? 1 - amount : 0;
        float hi = origin == 1 ? 1 : amount;
        if (method == Method::Horizontal) {
            return {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
        }
        return {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
    }

    // A sweep around a centre: `startDeg` counter-clockwise from the right, `sweepDeg` signed.
    Vec2 centre;
    float total = 0;
    float startDeg = 0;
    // Wraps any origin into 0 to 3, negative ones too (-1 becomes 3), so it can index the tables
    // below.
    int o = ((origin % 4) + 4) % 4;
    if (method == Method::Radial360) {
        static const Vec2 kCentre{0.5f, 0.5f};
        static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        centre = kCentre;
        total = 360;
        startDeg = kStart[o];
    } else {
        // The sweep is laid symmetrically about the inward direction of its edge or corner.
        static const Vec2 kEdge[4] = {
            {0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        static const float kEdgeIn[4] = {90, 0, -90, 180};
        static const Vec2 kCorner[4] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom left, top left, top right, bottom right
        static const float kCornerIn[4] = {45, -45, -135, 135};
        bool half = method == Method::Radial180;
        centre = half ? kEdge[o] : kCorner[o];
        total = half ? 180 : 90;
        float inward = half ? kEdgeIn[o] : kCornerIn[o];
        // Half the total to one side of inward puts the start on an edge of the square. Bottom
        // edge, clockwise: 90 + 90 starts at 180 (left), and amount 0.5 sweeps -90 to end straight
        // up.
        startDeg = item.fillClockwise ? inward + total / 2 : inward - total / 2;
    }
    float sweep = total * amount * (item.fillClockwise ? -1.0f : 1.0f);

    // Follows a ray from the centre to the nearest side of the square. Components within kEps of
    // zero are ignored: from corner (0, 0) at 90 degrees the cosine may round to a tiny negative,
    // which would give t = 0 and collapse the point onto the centre.
    auto exitPoint = [&](float deg) {
        Vec2 d{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
        const float kEps = 1e-6f;
        float t = std::numeric_limits<float>::max();
        if (d.x > kEps) {
            t = std::min(t, (1 - centre.x) / d.x);
        } else if (d.x < -kEps) {
            t = std::min(t, -centre.x / d.x);
        }
        if (d.y > kEps) {
            t = std::min(t, (1 - centre.y) / d.y);
        } else if (d.y < -kEps) {
            t = std::min(t, -centre.y / d.y);
        }
        Vec2 p = centre + d * t;
        return Vec2{math::clamp01(p.x), math::clamp01(p.y)};
    };

    // The square's corners that the sweep passes, in sweep order.
    std::vector<std::pair<float, Vec2>> passed;
    static const Vec2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2& k : kCorners) {
        Vec2 to = k - centre;
        // A quarter sweep is centred on a corner, which has no direction from itself.
        if (to.length() < 1e-6f) {
            continue;
        }
        float deg = std::atan2(to.y, to.x) * kRadToDeg;
        // Degrees travelled from the start in the sweep's own direction, brought into 0 to 360, so
        // both directions compare alike.
        float rel = std::fmod((deg - startDeg) * (sweep < 0 ? -1.0f : 1.0f), 360.0f);
        if (rel < 0) {
            rel += 360;
        }
        // Corners at either end of the sweep are left out because exitPoint already yields them.
        // From the bottom, clockwise by a quarter of 360, only (0, 0) at 45 degrees is kept,
        // giving centre, (0.5, 0), (0, 0), (0, 0.5).
        if (rel > 1e-4f && rel < std::fabs(sweep) - 1e-4f) {
            passed.emplace_back(rel, k);
        }
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Vec2> fan{centre, exitPoint(startDeg)};
    for (const auto& p : passed) {
        fan.push_back(p.second);
    }
    fan.push_back(exitPoint(startDeg + sweep));
    return fan;
}

}  // namespace

std::vector<SliceQuad> sliceQuads(const DrawItem& item) {
    const auto& c = item.corners;
    Vec2 along = c[1] - c[0];
    Vec2 up = c[3] - c[0];
    auto corner = [&](float x, float y, float u, float v) {
        return FillVertex{c[0] + along * x + up * y, {u, v}};
    };
    const Sprite* sprite = item.sprite.get();
    if (!item.sliced || !sprite || sprite->border.empty() || sprite->width <= 0 || sprite->height <= 0) {
        return {SliceQuad{corner(0, 0, 0, 0), corner(1, 0, 1, 0), corner(1, 1, 1, 1), corner(0, 1, 0, 1)}};
    }
    // Written as a negation so that NaN lengths are refused too; cuts divides by these lengths.
    if (!(along.length() > 0) || !(up.length() > 0)) {
        return {};
    }

    // Cuts along one axis as fractions of the rectangle (`at`) and of the sprite (`uv`).
    struct Cuts {
        float at[4];
        float uv[4];
    };
    auto cuts = [](float lengthPx, float lowPx, float highPx, float lowSprite, float highSprite,
                   float spriteSide) {
        auto safe = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
        lowPx = safe(lowPx);
        highPx = safe(highPx);
        float sum = lowPx + highPx;
        // Borders too large for the rectangle shrink in proportion: 80 and 120 on a length of 100
        // become 40 and 60, which meet at 0.4 and leave no middle.
        if (sum > lengthPx) {
            float shrink = lengthPx / sum;
            lowPx *= shrink;
            highPx *= shrink;
        }
        float lo = lowPx / lengthPx;
        float hi = 1 - highPx / lengthPx;
        float uLo = math::clamp01(safe(lowSprite) / spriteSide);
        // Keeps the cuts in ascending order when the sprite's own borders overlap.
        float uHi = std::max(uLo, 1 - math::clamp01(safe(highSprite) / spriteSide));
        return Cuts{{0, lo, std::max(lo, hi), 1}, {0, uLo, uHi, 1}};
    };
    const SpriteBorder& px = item.sliceBorderPx;
    const SpriteBorder& sb = sprite->border;
    Cuts x = cuts(along.length(), px.left, px.right, sb.left, sb.right, static_cast<float>(sprite->width));
    Cuts y = cuts(up.length(), px.bottom, px.top, sb.bottom, sb.top, static_cast<float>(sprite->height));

    std::vector<SliceQuad> out;
    const float kEps = 1e-6f;
    for (int row = 0; row < 3; ++row) {
        // Drops empty bands, from a zero border or a middle squeezed out.
        if (y.at[row + 1] - y.at[row] <= kEps) {
            continue;
        }
        for (int col = 0; col < 3; ++col) {
            if (x.at[col + 1] - x.at[col] <= kEps) {
                continue;
            }
            float x0 = x.at[col];
            float x1 = x.at[col + 1];
            float y0 = y.at[row];
            float y1 = y.at[row + 1];
            float u0 = x.uv[col];
            float u1 = x.uv[col + 1];
            float v0 = y.uv[row];
            float v1 = y.uv[row + 1];
            out.push_back({corner(x0, y0, u0, v0), corner(x1, y0, u1, v0), corner(x1, y1, u1, v1),
                           corner(x0, y1, u0, v1)});
        }
    }
    return out;
}

std::vector<FillVertex> fillFan(const DrawItem& item) {
    std::vector<FillVertex> out;
    const auto& c = item.corners;
    Vec2 along = c[1] - c[0];
    Vec2 up = c[3] - c[0];
    // The same point serves as position fraction and texture coordinate, so filling crops the
    // sprite instead of squeezing it. An amount of 0 yields no vertices.
    for (Vec2 uv : fanInSprite(item)) {
        out.push_back({c[0] + along * uv.x + up * uv.y, uv});
    }
    return out;
}

}  // namespace platform
