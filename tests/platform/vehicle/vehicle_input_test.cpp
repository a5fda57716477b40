/*
 * Checks how keys, gamepad, on-screen controls and device tilt become the throttle, brake and
 * steer the vehicle's root holds. Most tests build a car on a floor, set an input, step frames so
 * the car picks it up, and read the root. The tilt arithmetic and the on-screen pad's own state
 * are also tested directly, with no frames run.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::VehicleTestContext;

TEST(VehicleInput, KeysAndPadDriveAsWellAsTheOnScreenControls) {
    struct Case {
        const char* name;
        std::function<void(World&)> press;
        // Throttle and brake are exact expectations; for steering only the direction is given,
        // with 0 meaning none at all.
        float throttle, brake, steerSign;
        bool handbrake, boost;
    };
    std::vector<Case> cases = {
        {"up arrow", [](World& w) { w.input().press(Key::Up); }, 1, 0, 0, false, false},
        {"W and D",
         [](World& w) {
             w.input().press(Key::W);
             w.input().press(Key::D);
         },
         1, 0, 1, false, false},
        {"S and A",
         [](World& w) {
             w.input().press(Key::S);
             w.input().press(Key::A);
         },
         0, 1, -1, false, false},
        {"space and shift",
         [](World& w) {
             w.input().press(Key::Space);
             w.input().press(Key::LeftShift);
         },
         0, 0, 0, true, true},
        {"gamepad",
         [](World& w) {
             w.input().padThrottle = 0.5f;
             w.input().padSteer = -0.7f;
             w.input().padBoost = true;
         },
         0.5f, 0, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so keys pressed in one are not still held in the next.
        VehicleTestContext ctx;
        ctx.createFloor();
        ctx.spawn({0, 0.5f, 0});
        ctx.frames(1);
        c.press(ctx.world);
        ctx.frames(20);
        EXPECT_FLOAT_EQ(ctx.root().throttle, c.throttle);
        EXPECT_FLOAT_EQ(ctx.root().brake, c.brake);
        EXPECT_EQ(ctx.root().handbrakeHeld, c.handbrake);
        EXPECT_EQ(ctx.root().boostHeld, c.boost);
        if (c.steerSign == 0) {
            EXPECT_EQ(ctx.root().steer, 0);
        } else {
            // The sign folds left onto right: the gamepad's -0.7 times -1 is 0.7, just above the
            // limit.
            EXPECT_GT(ctx.root().steer * c.steerSign, 0.6f);
        }
    }
}

TEST(VehicleInput, TiltSteersOnlyWithTheAccelerometerFlag) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "accelerometer" : "on-screen wheel");
        VehicleTestContext ctx;
        ctx.createFloor();
        ctx.spawn({0, 0.5f, 0});
        ctx.car->getComponent<vehicle::VehicleInput>()->useAccelerometer = flag;
        ctx.world.input().setAcceleration({0.45f, 0, -0.9f});  // tipped to the right
        // Opposite to the tilt, so the sign of the steer shows which of the two sources was used.
        ctx.pad->SetSteer(-0.2f);
        ctx.pad->ThrottleDown();
        ctx.simulate(2.5f);
        if (flag) {
            // A tilt of 0.45 is full lock: (0.45 - 0.05) / 0.4 = 1.
            EXPECT_NEAR(ctx.root().steer, 1, 1e-5f);
            EXPECT_GT(ctx.heading(), 20);
        } else {
            EXPECT_NEAR(ctx.root().steer, -0.2f, 1e-5f);
            EXPECT_LT(ctx.heading(), 0);
        }
    }
}

TEST(VehicleInput, TiltIsMeasuredFromTheCalibratedLevel) {
    struct Case {
        const char* name;
        Vec3 reading, level;
        // For a unit level with no y part this is x * -level.z + z * level.x. In the third case
        // that gives 0.8 * 0.866 - 0.6 * 0.5 = 0.3928, the sine of the 23 degrees between the two.
        // A level that is NaN or has no roll counts as face up, leaving x itself, and a NaN
        // reading gives 0 so that it cannot reach the steering.
        float sideways;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Case> cases = {
        {"face up is level", {0.3f, 0, -0.95f}, {0, 0, -1}, 0.3f},
        {"held rolled by 30 degrees, reading the same", {0.5f, 0, -0.8660254f}, {0.5f, 0, -0.8660254f}, 0},
        {"53 degrees right of a level 30 degrees right", {0.8f, 0, -0.6f}, {0.5f, 0, -0.8660254f}, 0.39282f},
        {"rolled left of a level held to the right", {0, 0, -1}, {0.5f, 0, -0.8660254f}, -0.5f},
        {"a level without roll to take", {0.3f, 0, -0.95f}, {0, -1, 0}, 0.3f},
        {"a broken level", {0.3f, 0, -0.95f}, {nan, 0, nan}, 0.3f},
        {"a broken reading", {nan, 0, -1}, {0, 0, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(vehicle::sidewaysTilt(c.reading, c.level), c.sideways, 1e-4f);
    }
}

TEST(VehicleInput, SensitivityScalesTheTilt) {
    for (float sensitivity : {1.0f, 2.0f}) {
        SCOPED_TRACE(sensitivity);
        VehicleTestContext ctx;
        ctx.createFloor();
        ctx.spawn({0, 0.5f, 0});
        auto* in = ctx.car->getComponent<vehicle::VehicleInput>();
        in->useAccelerometer = true;
        // Sensitivity applies before the dead zone is taken off, so doubling it more than doubles
        // the steer: 0.25 at 1, 0.625 at 2.
        in->tiltSensitivity = sensitivity;
        ctx.world.input().setAcceleration({0.15f, 0, -0.99f});
        ctx.simulate(0.1f);
        // (0.15 × sensitivity − 0.05 dead zone) ÷ (0.45 full lock − 0.05)
        EXPECT_NEAR(ctx.root().steer, (0.15f * sensitivity - 0.05f) / 0.4f, 1e-4f);
    }
}

TEST(MobileInput, ButtonsAreBindableByNameAndSteerIsClamped) {
    VehicleTestContext ctx;
    vehicle::MobileInput& pad = *ctx.pad;
    ASSERT_NE(pad.type(), nullptr) << "registered, so scenes can bind it";
    // Called by name, the way a scene's binding reaches it, so a renamed or unregistered method
    // fails here.
    EXPECT_TRUE(callMethod(pad, "ThrottleDown", {}));
    EXPECT_TRUE(pad.throttleHeld);
    EXPECT_TRUE(callMethod(pad, "SetSteer", Value(0.25f)));
    EXPECT_FLOAT_EQ(pad.steer, 0.25f);
    pad.SetSteer(3);
    EXPECT_FLOAT_EQ(pad.steer, 1);
    pad.RightDown();
    // The held button wins even though the wheel is set after it.
    pad.SetSteer(0.5f);
    EXPECT_FLOAT_EQ(pad.steerValue(), 1);
    // Both buttons are still held here. Without the release, a pad hidden under a finger would
    // leave the car driving.
    pad.setEnabled(false);
    EXPECT_FALSE(pad.throttleHeld || pad.rightHeld) << "hidden controls let go";
}

}  // namespace
}  // namespace platform
