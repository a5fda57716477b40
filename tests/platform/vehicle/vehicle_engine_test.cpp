/*
 * Checks the boost, the top speed, the engine sound and the righting of a car that lies on its
 * roof. Pad controls stay held until released, so a press before simulate() lasts for the whole
 * call and the expected values follow from rate times seconds.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/flip_back.h"
#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::VehicleTestContext;

TEST(VehicleEngine, BoostDrainsWhileHeldAndTheVehicleIsFasterWithIt) {
    auto run = [](bool boost, float& boostLeft) {
        VehicleTestContext ctx;
        ctx.createFloor();
        ctx.spawn({0, 0.5f, 0});
        ctx.simulate(0.5f);
        ctx.pad->ThrottleDown();
        if (boost) {
            ctx.pad->BoostDown();
        }
        // The boost is read after 2 seconds, while some is left (100 - 60 = 40). At 30 per second
        // it is gone before the speed is read at 5 seconds.
        ctx.simulate(2);
        boostLeft = ctx.engine().boost;
        EXPECT_EQ(ctx.engine().boosting(), boost);
        ctx.simulate(3);
        return ctx.root().forwardSpeed();
    };
    float plainLeft = 0;
    float boostedLeft = 0;
    float plain = run(false, plainLeft);
    float boosted = run(true, boostedLeft);
    EXPECT_FLOAT_EQ(plainLeft, 100) << "unused boost stays full";
    EXPECT_NEAR(boostedLeft, 100 - 2 * 30, 1.0f) << "drains 30 per second held";
    EXPECT_GT(boosted, plain + 2);
}

TEST(VehicleEngine, BoostRunsOutThenRechargesWhenReleased) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.pad->BoostDown();
    // Four seconds would use 120, more than the full 100, so the boost must stop at exactly 0 and
    // not refill while the button is held.
    ctx.simulate(4);
    EXPECT_EQ(ctx.engine().boost, 0);
    EXPECT_FALSE(ctx.engine().boosting());
    ctx.pad->BoostUp();
    ctx.simulate(2);
    EXPECT_NEAR(ctx.engine().boost, 2 * ctx.engine().boostRechargePerSecond, 0.2f);
}

TEST(VehicleEngine, TopSpeedHoldsAndTheSoundFollowsTheRevs) {
    VehicleTestContext ctx;
    ctx.createFloor(0, 2000);
    ctx.spawn({0, 0.5f, -900});
    ctx.simulate(1);
    // Pitch and volume at rest, taken after a second to settle, are the baseline for the values at
    // speed.
    float idlePitch = ctx.engine().enginePitch();
    float idleVolume = ctx.engine().engineVolume();
    ctx.pad->ThrottleDown();
    ctx.simulate(25);
    float top = ctx.engine().topSpeedKmh;
    EXPECT_LT(ctx.root().speedKmh(), top + 2);
    EXPECT_GT(ctx.root().speedKmh(), top * 0.85f);
    EXPECT_GT(ctx.engine().gear(), 3);
    EXPECT_GT(ctx.engine().enginePitch(), idlePitch + 0.3f);
    EXPECT_GT(ctx.engine().engineVolume(), idleVolume);
}

TEST(FlipBack, PutsAVehicleOnItsRoofBackOnItsWheels) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 2, 0});
    ctx.car->setEulerAngles({0, 40, 180});
    // Checked at 2.5 seconds and again at 5: the car must first lie still for a while, and only
    // then be turned over.
    ctx.simulate(2.5f);
    EXPECT_LT(ctx.car->up().y, -0.5f) << "lying on its roof";
    ctx.simulate(2.5f);
    EXPECT_GT(ctx.car->up().y, 0.95f);
    EXPECT_NEAR(ctx.heading(), -40 + 180 - 180 + 0, 181) << "any heading is fine";
    // Gives the car time to drop and settle before its wheels are counted.
    ctx.simulate(2);
    EXPECT_EQ(ctx.root().groundedWheels(), 4);
}

TEST(FlipBack, LeavesAMovingVehicleAlone) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 2, 0});
    ctx.car->setEulerAngles({0, 0, 180});
    ctx.simulate(1.5f);
    for (int i = 0; i < 5 * 60; ++i) {
        // Set before each frame, since friction would otherwise bring the car to rest and let the
        // righting begin. The vertical speed is kept so that it still falls and rests normally.
        ctx.body().velocity = {0, ctx.body().velocity.y, 3};  // pushed along on its roof
        ctx.frames(1);
    }
    EXPECT_LT(ctx.car->up().y, -0.5f);
}

}  // namespace
}  // namespace platform
