/*
 * Feeds wholePixelsOf a table of quads in a 640 x 360 window and compares the pixel rectangle it
 * returns. Upright rectangles give the pixels they fill completely, and shapes that fill none or
 * are not upright rectangles give no value.
 */
#include "app/desktop/ui_cover.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using app::desktop::PixelRect;
using app::desktop::wholePixelsOf;
using platform::Vec2;

std::array<Vec2, 4> box(float x0, float y0, float x1, float y1) {
    return {Vec2{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

TEST(UiCoverTest, AQuadCoversTheWholePixelsInsideItClippedToTheWindow) {
    struct Case {
        const char* what;
        std::array<Vec2, 4> quad;
        std::optional<PixelRect> covered;
    };
    // Low edges round up and high edges round down: 10.4 to 109.6 becomes 11 to 109. A quad from
    // 10.2 to 10.9 would start at 11 and end at 10, so nothing is left. Clipping cuts -50 to 0 and
    // 400 to 360.
    const Case cases[] = {
        {"on pixel edges", box(10, 20, 110, 70), PixelRect{10, 20, 110, 70}},
        {"edges inside pixels move inwards", box(10.4f, 20.5f, 109.6f, 69.9f), PixelRect{11, 21, 109, 69}},
        {"corners in the other order",
         {Vec2{110, 20}, {10, 20}, {10, 70}, {110, 70}},
         PixelRect{10, 20, 110, 70}},
        {"half off the window", box(-50, -10, 30, 400), PixelRect{0, 0, 30, 360}},
        {"off the window", box(700, 10, 800, 50), std::nullopt},
        {"thinner than a pixel", box(10.2f, 20, 10.9f, 70), std::nullopt},
        {"no area", box(10, 20, 10, 70), std::nullopt},
        // Turned by 30 degrees about (60, 45).
        {"turned", {Vec2{25.2f, 40.0f}, {68.5f, 15.0f}, {94.8f, 50.0f}, {51.5f, 75.0f}}, std::nullopt},
        {"corners that cross over", {Vec2{10, 20}, {110, 70}, {110, 20}, {10, 70}}, std::nullopt},
        {"not a number", box(std::numeric_limits<float>::quiet_NaN(), 20, 110, 70), std::nullopt},
        {"infinite", box(10, 20, std::numeric_limits<float>::infinity(), 70), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholePixelsOf(c.quad, 640, 360), c.covered) << c.what;
    }
}

}  // namespace
