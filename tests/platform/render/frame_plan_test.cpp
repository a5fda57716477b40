#include "platform/render/frame_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace {

using platform::shadowQualityFor;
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
    using platform::pixelLimitScale;
    EXPECT_FLOAT_EQ(pixelLimitScale(1.6f, 1280, 720), 1);
    float phone = pixelLimitScale(1.6f, 2400, 1080);
    EXPECT_NEAR(2400 * phone * 1080 * phone, 1.6e6, 1e3);
    EXPECT_FLOAT_EQ(pixelLimitScale(0, 2400, 1080), 1) << "no limit";
    EXPECT_FLOAT_EQ(pixelLimitScale(NAN, 2400, 1080), 1);
    EXPECT_FLOAT_EQ(pixelLimitScale(-1, 2400, 1080), 1);
    EXPECT_FLOAT_EQ(pixelLimitScale(1.6f, 0, 0), 1) << "an empty window";
}

}  // namespace

namespace {

using platform::FramePlan;

// A frame of a level: a camera, a gradient sky, the sun and the fill light.
struct Frame {
    Frame() {
        frame.camera = &camera;
        frame.clearToSky = true;
        frame.sky = &sky;
        sky.shader = platform::Shader::SkyGradient;
        platform::LightItem sun;
        sun.type = platform::Light::Type::Directional;
        sun.intensity = 1;
        sun.shadows = true;
        platform::LightItem fill = sun;
        fill.intensity = 0.3f;
        fill.shadows = false;
        platform::LightItem lamp = sun;
        lamp.type = platform::Light::Type::Point;
        lamp.intensity = 3;
        frame.lights = {fill, lamp, sun};
    }
    platform::Camera camera;
    platform::Material sky;
    platform::RenderFrame frame;
};

// The lights that shade, brightest first, and the first of them that casts shadows draws the map,
// when the level has shadows at all and a camera draws.
TEST(FramePlan, TheBrightestShadowedLightDrawsTheMap) {
    Frame f;
    f.frame.quality.shadows = true;
    FramePlan plan = platform::planFrame(f.frame, {}, 1280, 720);
    EXPECT_EQ(plan.lights, (std::vector<int>{2, 0})) << "directional ones only, the sun first";
    EXPECT_EQ(plan.shadowLight, 0);
    EXPECT_EQ(plan.shadow.mapSize, f.frame.quality.shadowMapSize);

    f.frame.quality.shadows = false;
    EXPECT_EQ(platform::planFrame(f.frame, {}, 1280, 720).shadowLight, -1) << "a level without shadows";
    f.frame.quality.shadows = true;
    f.frame.lights[2].shadows = false;
    EXPECT_EQ(platform::planFrame(f.frame, {}, 1280, 720).shadowLight, -1) << "no light casts any";
    f.frame.lights[2].shadows = true;
    f.frame.camera = nullptr;
    plan = platform::planFrame(f.frame, {}, 1280, 720);
    EXPECT_EQ(plan.shadowLight, -1);
    EXPECT_FALSE(plan.drawScene);
    EXPECT_EQ(plan.sky, FramePlan::Sky::None) << "without a camera only the clear colour";
}

// A gradient sky goes first and stands in for the colour clear; a cube map goes last.
TEST(FramePlan, TheSkyGoesFirstOrLastByItsKind) {
    Frame f;
    EXPECT_EQ(platform::planFrame(f.frame, {}, 1280, 720).sky, FramePlan::Sky::First);
    f.sky.shader = platform::Shader::SkyCube;
    EXPECT_EQ(platform::planFrame(f.frame, {}, 1280, 720).sky, FramePlan::Sky::Last);
    f.frame.clearToSky = false;
    EXPECT_EQ(platform::planFrame(f.frame, {}, 1280, 720).sky, FramePlan::Sky::None);
}

// The picture's size and how it reaches the window, by the level's choices and the device.
TEST(FramePlan, ThePictureAndItsWayToTheWindowFollowTheLevelAndTheDevice) {
    platform::DeviceProfile gpu;
    platform::DeviceProfile software{.softwareRasteriser = true};
    platform::DeviceProfile noDepth{.windowDepth = false};
    struct Case {
        const char* name;
        float scale;
        int antiAliasing;
        bool edgeSmoothing;
        float maxMegapixels;
        platform::DeviceProfile device;
        int width, height;
        int expectWidth;
        FramePlan::Output output;
        bool leaveOut;
    } cases[] = {
        {"plain, at the window's size", 1, 0, false, 0, gpu, 1280, 720, 1280, FramePlan::Output::Direct,
         true},
        {"multisampled", 1, 4, false, 0, gpu, 1280, 720, 1280, FramePlan::Output::ResolveBlit, true},
        {"edges smoothed", 1, 0, true, 0, gpu, 1280, 720, 1280, FramePlan::Output::SmoothEdges, true},
        {"a window without depth", 1, 0, false, 0, noDepth, 1280, 720, 1280, FramePlan::Output::Copy, true},
        {"drawn smaller", 0.5f, 0, false, 0, gpu, 1280, 720, 640, FramePlan::Output::Scale, false},
        {"a phone past the pixel limit", 1, 0, false, 1.6f, gpu, 2400, 1080, 1886, FramePlan::Output::Scale,
         false},
        {"software draws at the window's size", 0.5f, 0, false, 1.6f, software, 2400, 1080, 2400,
         FramePlan::Output::Direct, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        f.frame.quality.resolutionScale = c.scale;
        f.frame.quality.antiAliasing = c.antiAliasing;
        f.frame.quality.edgeSmoothing = c.edgeSmoothing;
        f.frame.quality.maxMegapixels = c.maxMegapixels;
        FramePlan plan = platform::planFrame(f.frame, c.device, c.width, c.height);
        EXPECT_EQ(plan.width, c.expectWidth);
        EXPECT_EQ(plan.output, c.output);
        EXPECT_EQ(plan.direct, c.output == FramePlan::Output::Direct);
        EXPECT_EQ(plan.leaveOutHidden, c.leaveOut)
            << "only a picture of the window's size lines up with the UI";
        EXPECT_EQ(plan.leaveOutMargin, c.edgeSmoothing ? platform::kSmoothingReach : 0);
        EXPECT_EQ(plan.overlapWithCpu, c.device.softwareRasteriser);
    }
}

}  // namespace
