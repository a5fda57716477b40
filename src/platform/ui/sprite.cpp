/*
 * Draws the built-in sprites from formulas instead of picture files. Sprite::generate() picks a
 * shape function by name and passes it to draw(), which samples it over a square pixel grid and
 * averages the samples into RGBA bytes. The shapes work in a space from -1 to 1 with y up, so they
 * know nothing of the pixel size, and draw() alone flips y for rows stored from the top.
 */
#include "platform/ui/sprite.h"

#include <cmath>
#include <functional>

#include "platform/core/math.h"

namespace platform {
namespace {

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

constexpr Rgba kClear{};
constexpr Rgba kWhite{1, 1, 1, 1};

// A shape answers, for a point with x right and y up in [-1, 1], the colour there.
using Shape = std::function<Rgba(float x, float y)>;

// Even-odd test: counts the edges crossed by a ray going right from the point, and an odd count
// means inside. Horizontal edges fail the first condition, which also keeps the division from
// having a zero divisor.
bool insidePolygon(const std::vector<Vec2>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

// Draws with 4 x 4 samples per pixel so that edges are smooth at any size the UI scales them to.
std::shared_ptr<Sprite> draw(int size, const Shape& shape) {
    auto s = std::make_shared<Sprite>();
    s->width = size;
    s->height = size;
    s->pixels.resize(static_cast<size_t>(size) * size * 4);
    const int kSamples = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid within the pixel: at size 64 the
                    // first one is at x = 0.125 / 64 * 2 - 1, about -0.996.
                    float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / size * 2 - 1;
                    float y =
                        1 - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / size * 2;
                    Rgba c = shape(x, y);
                    // Colours are weighted by alpha, so clear samples add no black to an edge.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            uint8_t* p = &s->pixels[(static_cast<size_t>(py) * size + px) * 4];
            float alpha = sum.a / (kSamples * kSamples);
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(math::clamp01(v) * 255.0f)); };
            // Dividing by the summed alpha undoes the weighting. A white edge pixel with 8 of 16
            // samples covered becomes 255, 255, 255 with alpha 128, not grey; a pixel with no
            // coverage skips the division.
            p[0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
            p[1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
            p[2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
            p[3] = byte(alpha);
        }
    }
    return s;
}

Rgba circle(float x, float y) {
    return x * x + y * y <= 1 ? kWhite : kClear;
}

Rgba rounded(float x, float y) {
    const float r = 0.4f;
    // How far the point lies beyond the start of the corner zone at 0.6. Only where both are
    // positive does the arc decide: (0.9, 0.9) gives 0.09 + 0.09 = 0.18, more than 0.16, so it is
    // clear.
    float qx = std::fabs(x) - (1 - r);
    float qy = std::fabs(y) - (1 - r);
    if (qx <= 0 || qy <= 0) {
        return kWhite;
    }
    return qx * qx + qy * qy <= r * r ? kWhite : kClear;
}

// A rim, a hub and three spokes (left, right, down), with a red mark at the top so that a turn shows.
Rgba wheel(float x, float y) {
    float d = std::sqrt(x * x + y * y);
    bool rim = d <= 0.96f && d >= 0.74f;
    // Tested before the rim's own colour, which would otherwise cover the mark.
    if (rim && std::fabs(x) < 0.08f && y > 0) {
        return {0.9f, 0.2f, 0.15f, 1};
    }
    bool hub = d <= 0.2f;
    // The spokes run to 0.8, past the rim's inner edge at 0.74, so no gap shows between them.
    bool spokeSide = std::fabs(y) < 0.08f && std::fabs(x) < 0.8f;
    bool spokeDown = std::fabs(x) < 0.08f && y < 0 && y > -0.8f;
    if (rim || hub || spokeSide || spokeDown) {
        return {0.85f, 0.85f, 0.88f, 1};
    }
    return kClear;
}

// Points right.
Rgba arrow(float x, float y) {
    static const std::vector<Vec2> poly{{-0.9f, 0.2f}, {0.2f, 0.2f},  {0.2f, 0.6f},  {0.9f, 0.0f},
                                        {0.2f, -0.6f}, {0.2f, -0.2f}, {-0.9f, -0.2f}};
    return insidePolygon(poly, x, y) ? kWhite : kClear;
}

Rgba star(float x, float y) {
    static const std::vector<Vec2> poly = [] {
        std::vector<Vec2> p;
        // Outer and inner corners alternate every 36 degrees, starting with a tip straight up; the
        // whole star is moved down by 0.05, which puts that tip at y = 0.93.
        for (int i = 0; i < 10; ++i) {
            float radius = i % 2 == 0 ? 0.98f : 0.42f;
            float angle = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
            p.push_back({radius * std::cos(angle), radius * std::sin(angle) - 0.05f});
        }
        return p;
    }();
    return insidePolygon(poly, x, y) ? Rgba{1, 0.82f, 0.2f, 1} : kClear;
}

// A padlock: a rounded body and the shackle's arch above it.
Rgba lock(float x, float y) {
    const bool body = std::abs(x) <= 0.72f && y >= -0.92f && y <= 0.12f;
    const float dx = x;
    const float dy = y - 0.12f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The upper half of a ring centred on the body's top edge at 0.12; it starts slightly lower so
    // that the two overlap without a seam.
    const bool shackle = y > 0.12f - 0.01f && r >= 0.34f && r <= 0.56f;
    const bool legs = y > 0.02f && y <= 0.14f && std::abs(x) >= 0.34f && std::abs(x) <= 0.56f;
    return body || shackle || legs ? kWhite : kClear;
}

Rgba coin(float x, float y) {
    float d = std::sqrt(x * x + y * y);
    if (d > 1) {
        return kClear;
    }
    // Darker gold for the outer rim and for a thin ring inside the face.
    if (d > 0.85f || (d > 0.62f && d < 0.7f)) {
        return {0.78f, 0.55f, 0.08f, 1};
    }
    return {1, 0.8f, 0.16f, 1};
}

}  // namespace

// Kept by hand beside the branches of generate(): a new shape needs an entry in both.
const std::vector<std::string>& Sprite::generatedNames() {
    static const std::vector<std::string> names{"white", "circle", "rounded", "wheel",
                                                "arrow", "star",   "coin",    "lock"};
    return names;
}

std::shared_ptr<Sprite> Sprite::generate(std::string_view name) {
    if (name == "white") {
        return draw(4, [](float, float) { return kWhite; });
    }
    if (name == "circle") {
        auto s = draw(64, circle);
        // Half the side on each edge, so the four corners meet and each holds a quarter of the
        // circle.
        s->border = {32, 32, 32, 32};
        return s;
    }
    if (name == "rounded") {
        // The corner radius is 0.2 of the side (12.8 pixels); the border adds a little room for
        // the smoothed edge.
        auto s = draw(64, rounded);
        s->border = {16, 16, 16, 16};
        return s;
    }
    if (name == "wheel") {
        return draw(256, wheel);
    }
    if (name == "arrow") {
        return draw(64, arrow);
    }
    if (name == "star") {
        return draw(64, star);
    }
    if (name == "coin") {
        return draw(64, coin);
    }
    if (name == "lock") {
        return draw(64, lock);
    }
    return nullptr;
}

}  // namespace platform
