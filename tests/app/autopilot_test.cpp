/*
 * Checks the autopilot in two stages: first its steering, pedal and look-ahead functions on tables
 * of plain numbers, then the whole pilot in a physics world. The second stage builds a car, a
 * level with a driving line and a game manager, turns the pilot on and steps frames until it
 * reports the end of the line. Its commands are observed on the on-screen pad, and the car's
 * position shows whether they were good ones.
 */
#include "app/autopilot.h"

#include <gtest/gtest.h>

#include "gameplay/driving_line.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/check_point_manager.h"
#include "objectives/reset_manager.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/vehicle_test_context.h"

using namespace platform;

namespace {

// Steering is the heading error divided by the 22° lock and limited to one either way. A target 10
// m ahead and tan(11°) * 10 = 1.94 m to the side is 11° off, which gives 11 / 22 = 0.5; one at 45°
// would give more than 2 and is held at 1.
TEST(AutopilotMath, SteersByTheFlatHeadingError) {
    struct Case {
        Vec3 forward, target;
        float steer;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 10}, 0},
        {{0, 0, 1}, {10, 0, 10}, 1},                                // 45° right: full lock
        {{0, 0, 1}, {-10, 5, 10}, -1},                              // left, height ignored
        {{0, 0, 1}, {std::tan(11 * kDegToRad) * 10, 0, 10}, 0.5f},  // half of the 22° lock
        {{1, 0, 0}, {10, 0, -1.9438f}, 0.5f},  // heading east, target a little to the south: right
        {{0, 0, 1}, {0, 0, -10}, 1},           // behind: turn (the wrap-around picks a side)
        {{0, 1, 0}, {0, 0, 10}, 0},            // pointing straight up: no heading, no steering
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.z << " target "
                                        << c.target.x << "," << c.target.z);
        // Size and direction are checked apart: a target straight behind may be turned to by
        // either side, so its sign is left open, and a steer of 0 has none.
        EXPECT_NEAR(std::abs(app::steerTowards({0, 0, 0}, c.forward, c.target, 22)), std::abs(c.steer),
                    0.01f);
        if (c.steer != 0 && c.target.z >= 0) {
            EXPECT_EQ(app::steerTowards({0, 0, 0}, c.forward, c.target, 22) > 0, c.steer > 0);
        }
    }
}

TEST(AutopilotMath, PedalsHoldTheSpeedWithoutReversing) {
    struct Case {
        float speed, target;
        bool throttle, brake;
    } cases[] = {
        {0, 60, true, false},  {58, 60, true, false}, {59.5f, 60, false, false}, {64, 60, false, false},
        {70, 60, false, true}, {12, 0, false, true},  {5, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h for " << c.target);
        app::DriveCommand d = app::pedalsFor(c.speed, c.target);
        EXPECT_EQ(d.throttle, c.throttle);
        EXPECT_EQ(d.brake, c.brake);
    }
    EXPECT_FLOAT_EQ(app::lookAheadDistance(0), 6);
    EXPECT_GT(app::lookAheadDistance(80), app::lookAheadDistance(40));
    EXPECT_FLOAT_EQ(app::lookAheadDistance(400), 22);
}

// A real vehicle on a floor, a level whose driving line turns right after 60 m, and the
// autopilot on the on-screen controls.
TEST(Autopilot, DrivesTheVehicleAlongTheLevelsLineThroughTheControls) {
    test::VehicleTestContext ctx;
    ctx.createFloor(0, 600);
    Object* car = ctx.spawn({0, 0.2f, 0});
    Object* level = ctx.world.createObject("Level");
    // Inactive while it is put together, so that its components do not start with half their
    // fields filled in. The game manager below is built the same way and switched on once its
    // lists are complete.
    level->setActive(false);
    auto* lm = level->addComponent<gameplay::LevelManager>();
    lm->totalTime = 60;
    lm->SpawnPoint = ctx.world.createObject("Spawn", level);
    level->addComponent<objectives::CheckPointManager>();
    level->addComponent<objectives::ResetManager>();
    auto* line = level->addComponent<gameplay::DrivingLine>();
    line->cruiseSpeedKmh = 60;
    // The line runs 60 m along z, bends right to x 40, z 70 and ends at x 80, z 70, which is where
    // the car is expected at the end.
    line->points = {
        {{0, 0, 0}, 0, false}, {{0, 0, 60}, 35, false}, {{40, 0, 70}, 0, false}, {{80, 0, 70}, 0, false}};
    Object* gmObject = ctx.world.createObject("GameManager");
    gmObject->setActive(false);
    auto* gm = gmObject->addComponent<gameplay::GameManager>();
    gm->Vehicles = {car};
    gm->Levels = {level};
    gmObject->setActive(true);

    app::Autopilot& pilot = app::enableAutopilot(ctx.world);
    ctx.simulate(1);
    EXPECT_TRUE(ctx.pad->throttleHeld) << "it drives through the player's controls";
    float nearestToCorner = 1e9f;
    // Limited to 1200 frames, so a pilot that gets stuck fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 20 * 60 && !pilot.finished(); ++i) {
        ctx.world.step(test::VehicleTestContext::kFrame);
        // The corner is given the car's own height, so the distance is measured on the ground
        // alone.
        nearestToCorner = std::min(nearestToCorner, distance(car->position(), {0, car->position().y, 60}));
    }
    EXPECT_TRUE(pilot.finished());
    EXPECT_LT(nearestToCorner, 6) << "it keeps to the line around the corner";
    EXPECT_NEAR(car->position().x, 80, 6);
    EXPECT_NEAR(car->position().z, 70, 3);
    EXPECT_EQ(pilot.resets(), 0);
    ctx.simulate(3);
    EXPECT_LT(std::abs(ctx.root().forwardSpeed()), 1) << "it stops at the end of the line";

    // Pausing must release both pedals within one frame, whatever the pilot was holding.
    gm->Pause();
    ctx.world.step(test::VehicleTestContext::kFrame);
    EXPECT_FALSE(ctx.pad->throttleHeld || ctx.pad->brakeHeld) << "a paused game gets no input";
    gm->Resume();
}

}  // namespace
