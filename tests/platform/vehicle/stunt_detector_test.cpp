/*
 * Runs whole jumps, flips and slides through a simulated car and reads what its stunt detector
 * scored. A test sets the body's velocity or spin by hand, steps frames, then checks score, the
 * number of times a name was scored and the recent stunts. Others call award() directly, which
 * tests combo, rejection and boost without any driving.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::VehicleTestContext;

TEST(StuntDetector, RampJumpScoresAirtime) {
    VehicleTestContext ctx;
    ctx.createFloor();
    Object* ramp = ctx.createBox("Ramp", {0, 0.8f, 30}, {8, 0.5f, 10});
    // A negative turn about x raises the far end: the near one sinks to 0.8 - 5 sin 15° = -0.5 m,
    // under the floor, so the car meets a slope and not a step.
    ramp->setEulerAngles({-15, 0, 0});
    ctx.spawn({0, 0.5f, 0});
    std::vector<std::string> heard;
    ctx.stunts().onStunt.addListener([&](const Value& v) { heard.push_back(std::get<std::string>(v)); });
    ctx.simulate(0.5f);
    ctx.body().velocity = {0, 0, 22};
    ctx.pad->ThrottleDown();
    bool flew = false;
    for (int i = 0; i < 360; ++i) {
        ctx.frames(1);
        // Kept once seen, because the loop runs on well past the landing.
        flew = flew || ctx.stunts().airTime() > 0.6f;
    }
    EXPECT_TRUE(flew);
    EXPECT_EQ(ctx.scored("Airtime"), 1);
    EXPECT_GT(ctx.stunts().score, 60);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "Airtime");
}

// A vehicle dropped from high up, spun about its right axis until it has turned `degrees`, then
// left to fall.
struct ScriptedFlip {
    // The sign picks the direction, positive for a front flip; the size may exceed one turn.
    float degrees;
    bool landsOnWheels;
    const char* stunt;
};

class FlipLanding : public ::testing::TestWithParam<ScriptedFlip> {};

TEST_P(FlipLanding, CountsOnlyWhenLandedOnTheWheels) {
    const ScriptedFlip& flip = GetParam();
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 14, 0});
    ctx.frames(1);
    float rate = flip.degrees > 0 ? 7.0f : -7.0f;  // rad/s about +x: positive puts the nose down
    float turned = 0;
    while (std::fabs(turned) < std::fabs(flip.degrees)) {
        // Set again before each frame so nothing in the simulation can slow the spin. At 7 rad/s
        // even 540 degrees takes about 1.35 s, roughly 9 m of free fall, so the turn ends above
        // the floor.
        ctx.body().angularVelocity = {rate, 0, 0};
        ctx.frames(1);
        turned += rate * VehicleTestContext::kFrame * kRadToDeg;
    }
    ctx.body().angularVelocity = {};
    ctx.simulate(3);
    EXPECT_EQ(ctx.car->up().y > 0.5f, flip.landsOnWheels) << "the script must land it as intended";
    if (flip.landsOnWheels) {
        EXPECT_EQ(ctx.scored(flip.stunt), 1);
        EXPECT_EQ(ctx.scored("Airtime"), 1);
        EXPECT_GT(ctx.stunts().score, 500);
    } else {
        EXPECT_EQ(ctx.stunts().score, 0) << "a roof landing forfeits the flip and the airtime";
        EXPECT_TRUE(ctx.stunts().recentStunts.empty());
    }
}

// 540 degrees is one full turn plus a half, which brings the car down on its roof.
INSTANTIATE_TEST_SUITE_P(Flips, FlipLanding,
                         ::testing::Values(ScriptedFlip{360, true, "Front Flip"},
                                           ScriptedFlip{-360, true, "Back Flip"},
                                           ScriptedFlip{540, false, "Front Flip"}));

TEST(StuntDetector, ScoreOnlyGrowsAndChainsRaiseTheCombo) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.frames(2);
    auto& s = ctx.stunts();
    s.award("Drift", 100);
    s.award("Wheelie", 100);
    EXPECT_FLOAT_EQ(s.score, 250) << "the second stunt of a chain scores x1.5";
    // Unusable points must change nothing: a single NaN added to the score would stay in it for
    // good.
    s.award("Bad", -50);
    s.award("Bad", std::nanf(""));
    s.award("Bad", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s.score, 250);
    // Enough awards to reach the multiplier's cap and to overfill the list of recent stunts, which
    // must stay at recentStuntCount.
    for (int i = 0; i < 10; ++i) {
        s.award("Drift", 10);
    }
    EXPECT_FLOAT_EQ(s.comboMultiplier(), s.maxComboMultiplier);
    EXPECT_EQ(static_cast<int>(s.recentStunts.size()), s.recentStuntCount);
    ctx.simulate(s.comboWindowSeconds + 0.5f);
    EXPECT_FLOAT_EQ(s.comboMultiplier(), 1) << "the chain ends on the ground";
}

TEST(StuntDetector, LandedStuntsRechargeBoost) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.frames(2);
    ctx.engine().boost = 10;
    // No frame runs before the check, so the recharge has to happen within award() itself.
    ctx.stunts().award("Front Flip", 500);
    EXPECT_NEAR(ctx.engine().boost, 10 + 500 * ctx.engine().boostPerStuntPoint, 0.1f);
}

TEST(StuntDetector, HandbrakeFlickScoresADrift) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.simulate(0.5f);
    ctx.body().velocity = {0, 0, 20};
    ctx.pad->SetSteer(0.4f);
    ctx.pad->HandbrakeDown();
    ctx.pad->ThrottleDown();
    ctx.simulate(0.3f);
    ctx.pad->HandbrakeUp();
    ctx.simulate(2.7f);
    // Exactly one: the slide must not be scored in pieces.
    EXPECT_EQ(ctx.scored("Drift"), 1);
    EXPECT_GT(ctx.stunts().score, 0);
}

}  // namespace
}  // namespace platform
