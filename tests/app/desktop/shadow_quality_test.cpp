#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/scene_renderer.h"

namespace {

using app::desktop::shadowQualityFor;
using Level = platform::QualitySettings::Level;

// The shadow map a quality level asks for by its named choices, kept to sizes a GPU can hold.
TEST(ShadowQuality, TheLevelsNamedChoicesSizeTheMap) {
    Level none{.name = "None", .shadows = false, .shadowMapSize = 2048};
    EXPECT_EQ(shadowQualityFor(none).mapSize, 0) << "no shadows, no map";

    Level veryHigh{.name = "Very High", .shadowMapSize = 2048, .shadowRadius = 70, .smoothShadows = true};
    EXPECT_EQ(shadowQualityFor(veryHigh).mapSize, 2048);
    EXPECT_FLOAT_EQ(shadowQualityFor(veryHigh).radius, 70);
    EXPECT_TRUE(shadowQualityFor(veryHigh).smooth);

    Level hard{};
    EXPECT_EQ(shadowQualityFor(hard).mapSize, 1024);
    EXPECT_FALSE(shadowQualityFor(hard).smooth);

    Level wild{.name = "Wild", .shadowMapSize = 1 << 20, .shadowRadius = NAN};
    EXPECT_EQ(shadowQualityFor(wild).mapSize, 4096);
    EXPECT_FLOAT_EQ(shadowQualityFor(wild).radius, 45);
    Level tiny{.name = "Tiny", .shadowMapSize = -5, .shadowRadius = 0};
    EXPECT_EQ(shadowQualityFor(tiny).mapSize, 256);
    EXPECT_FLOAT_EQ(shadowQualityFor(tiny).radius, 5);
}

}  // namespace

namespace {

// A quality level's pixel limit: a phone's 2400x1080 screen at Medium draws 1.6 million pixels,
// scaled up to the screen; a desktop window under the limit draws at its own size.
TEST(PixelLimit, APhonesScreenDrawsThePixelsItsLevelAllows) {
    using app::desktop::pixelLimitScale;
    EXPECT_FLOAT_EQ(pixelLimitScale(1.6f, 1280, 720), 1);
    float phone = pixelLimitScale(1.6f, 2400, 1080);
    EXPECT_NEAR(2400 * phone * 1080 * phone, 1.6e6, 1e3);
    EXPECT_FLOAT_EQ(pixelLimitScale(0, 2400, 1080), 1) << "no limit";
    EXPECT_FLOAT_EQ(pixelLimitScale(NAN, 2400, 1080), 1);
    EXPECT_FLOAT_EQ(pixelLimitScale(-1, 2400, 1080), 1);
    EXPECT_FLOAT_EQ(pixelLimitScale(1.6f, 0, 0), 1) << "an empty window";
}

}  // namespace
