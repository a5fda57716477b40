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
