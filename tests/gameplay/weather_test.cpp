#include "gameplay/weather.h"

#include <gtest/gtest.h>

#include "gameplay/damage_smoke.h"
#include "gameplay/damage_tint.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/splash.h"
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/vehicle_test_context.h"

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

// The signs glow at night and are lit by the scene again by day, on the same shared material.
TEST(NightSigns, SignsDrawUnlitOnlyAtNight) {
    auto chevron = std::make_shared<platform::Material>();
    for (const char* mode : {"Night", "Day", "Night", ""}) {
        SCOPED_TRACE(mode);
        platform::World world;
        platform::prefs(world).setString("Mode", mode);
        world.createObjectWith<gameplay::NightSigns>("Signs")->materials = {chevron, nullptr};
        world.step(1.0f / 60);
        EXPECT_EQ(chevron->shader,
                  std::string(mode) == "Night" ? platform::Shader::Unlit : platform::Shader::Standard);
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

// At night a pool of light lies on the road ahead of the player's vehicle, turned with it; by day,
// or in the air, there is none.
TEST(NightHeadlights, APoolOfLightLiesAheadOfTheVehicleAtNight) {
    for (const char* mode : {"Night", "Day"}) {
        SCOPED_TRACE(mode);
        platform::test::VehicleTestContext ctx;
        platform::prefs(ctx.world).setString("Mode", mode);
        ctx.createFloor(0, 200);
        platform::Object* car = ctx.spawn({0, 0.2f, 0});
        gameplay::GameManager::Instance()->vehicle = car;
        auto* lights = ctx.world.createObjectWith<gameplay::NightHeadlights>("Night Headlights");
        ctx.simulate(1);
        platform::Object* pool = lights->object().find("Headlight Pool");
        if (std::string(mode) == "Day") {
            EXPECT_EQ(pool, nullptr);
            continue;
        }
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->activeSelf());
        const platform::Vec3 ahead = pool->position() - car->position();
        EXPECT_NEAR(platform::dot(ahead, car->forward()), lights->reach, 1.5f) << "ahead of the wheels";
        EXPECT_LT(std::fabs(pool->position().y), 0.2f) << "on the road";
        car->setPosition(car->position() + platform::Vec3{0, 30, 0});
        ctx.world.step(platform::test::VehicleTestContext::kFrame);
        EXPECT_FALSE(pool->activeSelf()) << "no road under a car in the air";
    }
}

}  // namespace

namespace {

// Water thrown up by a car going in: the drops rise and fall back, fade, and the splash is gone
// once its time is up.
TEST(Splash, DropsBurstUpFallBackFadeAndTheSplashGoes) {
    platform::World world;
    objectives::makeSplash(world, {5, 1, 5});
    world.step(1.0f / 60);
    platform::Object* splash = world.find("Splash");
    ASSERT_NE(splash, nullptr);
    ASSERT_GT(splash->childCount(), 0);
    platform::Object* drop = splash->child(0);
    float highest = drop->position().y;
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 60);
        highest = std::max(highest, drop->position().y);
    }
    EXPECT_GT(highest, 2.0f) << "thrown up";
    EXPECT_LT(drop->getComponent<platform::MeshRenderer>()->color.a, 0.8f) << "fading";
    for (int i = 0; i < 60; ++i) {
        world.step(1.0f / 60);
    }
    EXPECT_EQ(world.find("Splash"), nullptr) << "gone after its time";
}

}  // namespace

namespace {

// Smoke rises from the player's vehicle once it has lost enough health, and not before.
TEST(DamageSmoke, TheVehicleSmokesOnceBadlyHurt) {
    for (int health : {100, 70, 30}) {
        SCOPED_TRACE(health);
        platform::World world;
        auto* level = world.createObjectWith<gameplay::LevelManager>("Level");
        level->playerHelth = 100;
        gameplay::GameManager* gm = gameplay::GameManager::Instance();
        gm->vehicle = world.createObject("Car");
        gm->levelManager = level;
        auto* smoke = world.createObjectWith<gameplay::DamageSmoke>("Smoke");
        int risen = 0;
        for (int i = 0; i < 90; ++i) {
            gm->health = health;
            world.step(1.0f / 60);
            for (int k = 0; k < smoke->object().childCount(); ++k) {
                risen = std::max(risen, smoke->object().child(k)->activeSelf() ? 1 : 0);
            }
        }
        EXPECT_EQ(risen > 0, health < 60) << "smoke below 60 % of the starting health";
    }
}

// The paint darkens with the health lost, and only on the vehicle in play: a car taken out of play
// (a restart with another vehicle) gets its own paint back.
TEST(DamageTint, ThePaintDarkensWithTheHealthLost) {
    platform::World world;
    auto* level = world.createObjectWith<gameplay::LevelManager>("Level");
    level->playerHelth = 100;
    gameplay::GameManager* gm = gameplay::GameManager::Instance();
    gm->levelManager = level;
    auto car = [&](const char* name) {
        platform::Object* root = world.createObject(name);
        auto* body = world.createObject("Body", root)->addComponent<platform::MeshRenderer>();
        body->color = {0.9f, 0.5f, 0.5f, 1};
        return root;
    };
    platform::Object* first = car("First");
    gm->vehicle = first;
    world.createObjectWith<gameplay::DamageTint>("Tint");
    auto paint = [](platform::Object* c) {
        return c->find("Body")->getComponent<platform::MeshRenderer>()->color;
    };
    float before = 2;
    for (int health : {100, 70, 30, 0, -20}) {
        SCOPED_TRACE(health);
        gm->health = health;
        world.step(1.0f / 60);
        const platform::Color c = paint(first);
        EXPECT_EQ(c.r > 0.9f - 1e-6f, health == 100) << "untouched only at full health";
        EXPECT_LE(c.r, before);
        EXPECT_GT(c.r, 0.3f) << "its own colour still shows";
        before = c.r;
    }
    EXPECT_LT(paint(first).r, 0.9f * 0.7f) << "a wrecked car is clearly darker";
    gm->vehicle = car("Second");
    world.step(1.0f / 60);
    EXPECT_EQ(paint(first), (platform::Color{0.9f, 0.5f, 0.5f, 1}));
    EXPECT_LT(paint(gm->vehicle.get()).r, 0.9f * 0.7f) << "the car in play shows the damage";
}

}  // namespace
