/*
 * Checks the geometry that fillFan makes from a draw item whose image is only partly shown. Most
 * tests hand-build an item of known size and measure the resulting fan by its area, its extent or
 * its mean texture coordinate, which avoids depending on an exact vertex list. The last test
 * starts from a real image component instead and follows its fill settings through the collected
 * draw list into the same function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/draw_list.h"
#include "ui_fixture.h"

using namespace platform;
using nytest::UiFixture;
using Method = Image::FillMethod;

namespace {

// An image 200 x 100 pixels at the top left of the screen, so that sprite (u, v) lies at screen
// pixel (200 u, 100 - 100 v).
DrawItem filledItem(Method method, float amount, int origin = 0, bool clockwise = true) {
    DrawItem d;
    // Corners run bottom left, bottom right, top right, top left, with screen y growing downwards.
    d.corners = {Vec2{0, 100}, Vec2{200, 100}, Vec2{200, 0}, Vec2{0, 0}};
    d.filled = true;
    d.fillMethod = method;
    d.fillAmount = amount;
    d.fillOrigin = origin;
    d.fillClockwise = clockwise;
    return d;
}

// The area of a fan in sprite units (the whole sprite is 1).
float area(const std::vector<FillVertex>& fan) {
    float sum = 0;
    // Vertex 0 is shared by every triangle, and each neighbouring pair completes one. The absolute
    // value makes the winding direction irrelevant. Writing i + 1 < size, rather than subtracting
    // from the unsigned size, lets an empty fan fall through to an area of 0.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i].uv - fan[0].uv;
        Vec2 b = fan[i + 1].uv - fan[0].uv;
        sum += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    }
    return sum;
}

TEST(Fill, ShownAreaFollowsTheAmount) {
    struct Case {
        Method method;
        float amount;
        int origin;
        float area;
    };
    // For every method the shown area equals the amount, whatever the origin. Amounts outside 0 to
    // 1 are clamped, so 1.7 shows the whole sprite and -1 shows nothing, and NaN counts as 0.
    const Case cases[] = {
        {Method::Horizontal, 0.25f, 0, 0.25f},
        {Method::Horizontal, 0.6f, 1, 0.6f},
        {Method::Vertical, 0.5f, 0, 0.5f},
        {Method::Radial360, 0.25f, 2, 0.25f},
        {Method::Radial360, 0.5f, 0, 0.5f},
        {Method::Radial360, 0.875f, 1, 0.875f},
        {Method::Radial360, 1, 3, 1},
        {Method::Radial180, 0.5f, 0, 0.5f},
        {Method::Radial90, 0.5f, 0, 0.5f},
        {Method::Radial90, 1, 2, 1},
        {Method::Horizontal, 1.7f, 0, 1},
        {Method::Radial360, -1, 0, 0},
        {Method::Radial360, std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << " " << c.amount << " from " << c.origin);
        EXPECT_NEAR(area(fillFan(filledItem(c.method, c.amount, c.origin))), c.area, 1e-4);
    }
}

TEST(Fill, HorizontalFromTheLeftShowsTheLeftPart) {
    auto fan = fillFan(filledItem(Method::Horizontal, 0.25f));
    ASSERT_EQ(fan.size(), 4u);
    float maxX = 0;
    for (const FillVertex& v : fan) {
        maxX = std::max(maxX, v.position.x);
    }
    // A quarter of the 200 pixel width ends at x = 50.
    EXPECT_FLOAT_EQ(maxX, 50);
}

TEST(Fill, RadialSweepRunsTheWayAsked) {
    // A quarter from the top, clockwise: the top right quarter of the sprite.
    auto cw = fillFan(filledItem(Method::Radial360, 0.25f, 2, true));
    auto ccw = fillFan(filledItem(Method::Radial360, 0.25f, 2, false));
    // The centre vertex sits at u = 0.5, so the mean moves to the side on which the rest of the
    // fan lies: above 0.5 for the right half, below it for the left.
    auto meanU = [](const std::vector<FillVertex>& fan) {
        float s = 0;
        for (const FillVertex& v : fan) {
            s += v.uv.x;
        }
        return s / static_cast<float>(fan.size());
    };
    EXPECT_GT(meanU(cw), 0.5f);
    EXPECT_LT(meanU(ccw), 0.5f);
    EXPECT_NEAR(cw.front().uv.x, 0.5f, 1e-6);
    EXPECT_NEAR(cw.front().uv.y, 0.5f, 1e-6);
    // The fan's centre is the sprite's centre on screen.
    EXPECT_NEAR(cw.front().position.x, 100, 1e-4);
    EXPECT_NEAR(cw.front().position.y, 50, 1e-4);
}

TEST(Fill, UnfilledImagesShowEverything) {
    DrawItem d = filledItem(Method::Radial360, 0.1f);
    // The amount of 0.1 stays set, so a full area shows that the flag overrides it.
    d.filled = false;
    EXPECT_NEAR(area(fillFan(d)), 1, 1e-6);
}

TEST_F(UiFixture, DrawListCarriesTheImagesFill) {
    Object* bar = image("Boost", {0, 0}, {200, 20});
    auto* img = bar->getComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Method::Horizontal;
    img->fillAmount = 0.4f;
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].filled);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.4f);
    auto fan = fillFan(items[0]);
    float maxX = 0;
    for (const FillVertex& v : fan) {
        maxX = std::max(maxX, v.position.x);
    }
    // The bar is centred in a 1280 pixel window, so its left edge is at 640 - 100 = 540, and 0.4
    // of its 200 pixels adds 80.
    EXPECT_NEAR(maxX, 540 + 80, 1e-3);
    img->fillAmount = 3;
    // The draw list already carries the clamped amount: 3 arrives as 1.
    EXPECT_FLOAT_EQ(ui.collectDrawList()[0].fillAmount, 1);
}

}  // namespace
