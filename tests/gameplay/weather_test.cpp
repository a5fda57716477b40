#include "gameplay/weather.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/store/prefs.h"

namespace {

// The rain look shows, and the sun dims, only when the player chose rain on the weather screen.
TEST(Weather, OnlyRainBringsTheRainLook) {
    for (const char* weather : {"Rain", "Day", "Night", ""}) {
        SCOPED_TRACE(weather);
        platform::World world;
        platform::prefs(world).setString("WeatherMode", weather);
        platform::Object* look = world.createObject("Rain Look");
        look->setActive(false);
        auto* sun = world.createObjectWith<platform::Light>("Sun");
        sun->intensity = 2;
        auto* lamp = world.createObjectWith<platform::Light>("Lamp");
        lamp->type = platform::Light::Type::Point;
        auto* w = world.createObjectWith<gameplay::Weather>("Weather");
        w->rainLook = look;
        world.step(1.0f / 60);
        const bool rain = std::string(weather) == "Rain";
        EXPECT_EQ(look->activeSelf(), rain);
        EXPECT_FLOAT_EQ(sun->intensity, rain ? 2 * w->rainSunlight : 2);
        EXPECT_FLOAT_EQ(lamp->intensity, 1) << "only the sun is behind the clouds";
    }
}

// The drops fall and start over at the top of their box, and none sits at the camera.
TEST(RainStreaks, DropsFallAndStartOverAboveTheCamera) {
    platform::World world;
    auto* rain = world.createObjectWith<gameplay::RainStreaks>("Rain");
    rain->drops = 40;
    world.step(1.0f / 60);
    ASSERT_EQ(rain->object().childCount(), 40);
    platform::Object* drop = rain->object().child(0);
    const float before = drop->localPosition().y;
    world.step(0.1f);
    float after = drop->localPosition().y;
    EXPECT_TRUE(after < before || after > before + rain->height / 2) << "it fell, or wrapped to the top";
    for (int i = 0; i < 40; ++i) {
        platform::Vec3 p = rain->object().child(i)->localPosition();
        EXPECT_FALSE(std::fabs(p.x) < 2.9f && std::fabs(p.z) < 2.9f) << i;
        EXPECT_LE(std::fabs(p.y), rain->height / 2 + 1e-3f);
    }
}

}  // namespace
