#include <gtest/gtest.h>

#include <cstring>

#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::RecordingListener;
using test::VehicleTestContext;

TEST(VehicleRoot, StandsOnItsWheelsAboveTheGround) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 1, 0});
    ctx.simulate(2);
    EXPECT_EQ(ctx.root().groundedWheels(), 4);
    EXPECT_GT(ctx.car->position().y, 0.05f);
    EXPECT_LT(ctx.car->position().y, 0.6f);
    EXPECT_GT(ctx.car->up().y, 0.999f);
    EXPECT_LT(ctx.body().velocity.length(), 0.05f);
    for (auto* w : ctx.root().wheels()) {
        EXPECT_GT(w->compression(), 0.02f);
        EXPECT_LT(w->compression(), w->suspensionTravel);
    }
}

TEST(VehicleRoot, AcceleratesWithThrottleStopsWithBrakeThenReverses) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.simulate(1);
    ctx.pad->ThrottleDown();
    ctx.simulate(4);
    float fast = ctx.root().forwardSpeed();
    EXPECT_GT(fast, 12) << "about 45 km/h after 4 s";
    EXPECT_GT(ctx.car->position().z, 20);
    EXPECT_NEAR(ctx.car->position().x, 0, 0.3f) << "it drives straight";

    ctx.pad->ThrottleUp();
    ctx.pad->BrakeDown();
    float slowest = fast;
    float seconds = 0;
    while (seconds < 4 && ctx.root().forwardSpeed() > 0.3f) {
        ctx.frames(1);
        seconds += VehicleTestContext::kFrame;
        slowest = std::min(slowest, ctx.root().forwardSpeed());
    }
    EXPECT_LT(slowest, 0.3f);
    EXPECT_LT(seconds, 3) << "full brakes stop it within 3 s from " << fast << " m/s";
    ctx.simulate(3);
    EXPECT_LT(ctx.root().forwardSpeed(), -2) << "holding the brake at a standstill reverses";
}

class Steering : public ::testing::TestWithParam<float> {};

TEST_P(Steering, PlusOneTurnsClockwiseSeenFromAbove) {
    float steer = GetParam();
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.simulate(0.5f);
    ctx.pad->ThrottleDown();
    ctx.pad->SetSteer(steer);
    ctx.simulate(2.5f);
    // Clockwise from above (y up, z forward, x right) turns the heading from +z towards +x.
    EXPECT_GT(ctx.heading() * steer, 30);
    EXPECT_GT(ctx.car->position().x * steer, 1);
    EXPECT_GT(ctx.body().angularVelocity.y * steer, 0.2f);
    vehicle::Wheel* front = ctx.car->find("Wheel FR")->getComponent<vehicle::Wheel>();
    EXPECT_GT(front->steerAngle() * steer, 5) << "the front wheels show the steering";
    ctx.frames(1);
    // The axle of the visual turns with the steering however far the tyre has rolled.
    Vec3 axle = front->object().child(0)->localRotation() * kRight;
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * kRadToDeg, front->steerAngle(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, Steering, ::testing::Values(1.0f, -1.0f));

TEST(VehicleRoot, DrivingOffALedgeDropsBelowZero) {
    VehicleTestContext ctx;
    ctx.createBox("Platform", {0, -0.5f, 0}, {20, 1, 40});
    ctx.spawn({0, 0.5f, 0});
    ctx.pad->ThrottleDown();
    ctx.simulate(6);
    EXPECT_GT(ctx.car->position().z, 20);
    EXPECT_LT(ctx.car->position().y, -1);
}

TEST(VehicleRoot, TriggerOnTheRoadGivesOneEnterAndOneExitPerPassAndCollider) {
    VehicleTestContext ctx;
    ctx.createFloor();
    Object* gate = ctx.createBox("Gate", {0, 1.5f, 30}, {10, 4, 2}, true);
    auto* log = gate->addComponent<RecordingListener>();
    ctx.spawn({0, 0.5f, 0});
    ctx.pad->ThrottleDown();
    ctx.simulate(5);
    ASSERT_GT(ctx.car->position().z, 40) << "passed the gate";
    for (const char* part : {"Body", "Car Trigger", "Roof"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(log->count("enter", part), 1) << log->sequence();
        EXPECT_EQ(log->count("exit", part), 1) << log->sequence();
    }
    // Back to the start, at speed, for a second pass.
    ctx.car->setPosition({0, ctx.car->position().y, 0});
    ctx.simulate(3);
    EXPECT_EQ(log->count("enter", "Car Trigger"), 2) << log->sequence();
    EXPECT_EQ(log->count("exit", "Car Trigger"), 2) << log->sequence();
    EXPECT_EQ(log->count("enter"), 6);
    EXPECT_EQ(log->count("exit"), 6);
}

TEST(VehicleRoot, HardImpactRaisesTheEventWithItsStrength) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.createBox("Wall", {0, 1, 30}, {10, 3, 1});
    ctx.spawn({0, 0.5f, 0});
    std::vector<int32_t> strengths;
    ctx.root().onImpact.addListener([&](const Value& v) { strengths.push_back(std::get<int32_t>(v)); });
    ctx.simulate(1);
    EXPECT_TRUE(strengths.empty()) << "landing on its wheels is no impact";
    ctx.body().velocity = {0, 0, 15};
    ctx.simulate(3);
    ASSERT_EQ(strengths.size(), 1u);
    EXPECT_GE(strengths[0], 20);
    EXPECT_LE(strengths[0], 40);
}

// Health goes by the speed along the contact normal: a graze along a wall at 40 m/s (10 degrees)
// costs less than a head-on hit at 15 m/s; the head-on hit also throws the car back off the wall.
TEST(VehicleRoot, ImpactStrengthGrowsWithTheSpeedAlongTheNormal) {
    struct Hit {
        std::vector<int32_t> strengths;
        int total = 0;
        float speedAfter = 0;  // m/s along the heading, 0.3 s after the first knock
    };
    auto drive = [](float speed, float angleDeg) {
        VehicleTestContext ctx;
        ctx.createFloor();
        if (angleDeg > 0) {
            ctx.createBox("Long Wall", {-6, 1.5f, 100}, {1, 3, 200});
        } else {
            ctx.createBox("End Wall", {0, 1.5f, 26}, {30, 3, 1});
        }
        ctx.spawn({0, 0.5f, 0});
        ctx.car->setRotation(Quat::euler(0, -angleDeg, 0));
        ctx.simulate(0.3f);
        Hit hit;
        ctx.root().onImpact.addListener([&](const Value& v) {
            hit.strengths.push_back(std::get<int32_t>(v));
            hit.total += std::get<int32_t>(v);
        });
        ctx.body().velocity = ctx.car->forward() * speed;
        int64_t knocks = ctx.root().lastKnock().count;
        for (int frame = 0; frame < 180 && ctx.root().lastKnock().count == knocks; ++frame) {
            ctx.frames(1);
        }
        EXPECT_GT(ctx.root().lastKnock().count, knocks) << "it hit the wall";
        ctx.simulate(0.3f);
        hit.speedAfter = ctx.root().forwardSpeed();
        return hit;
    };
    Hit graze = drive(40, 10);  // along the long wall, into it at 10 degrees
    Hit headOn = drive(15, 0);  // straight into the end wall
    ASSERT_FALSE(headOn.strengths.empty());
    EXPECT_GE(headOn.strengths[0], 25);
    EXPECT_LT(graze.total, headOn.total);
    EXPECT_LT(headOn.speedAfter, -1) << "a head-on hit throws the car back rather than stopping it dead";
}

// Against loose bodies the knock is the car's own change of speed: at 20 m/s a 4 kg cone flies off
// with no health lost and the car barely slowed, while a body as heavy as the car still costs health.
TEST(VehicleRoot, ALightLooseBodyIsKnockedAwayWithoutAHit) {
    struct Case {
        float mass;
        bool hurts;
    } cases[] = {{4, false}, {1500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        VehicleTestContext ctx;
        ctx.createFloor();
        Rigidbody* loose = ctx.createBody("Loose", {0, 0.4f, 20}, {0.8f, 0.8f, 0.8f}, c.mass);
        ctx.spawn({0, 0.5f, 0});
        ctx.simulate(0.3f);
        int hits = 0;
        ctx.root().onImpact.addListener([&](const Value&) { ++hits; });
        ctx.body().velocity = {0, 0, 20};
        ctx.simulate(1.2f);
        EXPECT_GT(loose->velocity.length(), 5) << "it was hit and knocked along";
        EXPECT_EQ(hits > 0, c.hurts);
        if (!c.hurts) {
            EXPECT_GT(ctx.root().forwardSpeed(), 17);
        }
    }
}

// On asphalt from 20 m/s, the handbrake alone locks the rear wheels and slows the car by at least
// 4 m/s², for every vehicle's tuning; the wheels report it, and the car slides (it squeals).
TEST(VehicleRoot, HandbrakeLocksTheRearWheelsAndSlows) {
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, 0.5f, 0});
    ctx.simulate(0.5f);
    ctx.body().velocity = {0, 0, 20};
    ctx.frames(2);
    float before = ctx.root().forwardSpeed();
    ctx.pad->HandbrakeDown();
    ctx.simulate(1);
    float after = ctx.root().forwardSpeed();
    EXPECT_GE(before - after, 4.0f) << before << " -> " << after;
    int locked = 0;
    for (vehicle::Wheel* w : ctx.root().wheels()) {
        locked += w->locked() ? 1 : 0;
        EXPECT_EQ(w->locked(), w->handbrake);
    }
    EXPECT_EQ(locked, 2);
    EXPECT_GT(ctx.root().skidVolume(), 0);
    ctx.pad->HandbrakeUp();
    ctx.frames(1);
    EXPECT_FALSE(ctx.root().wheels()[2]->locked());
}

// Off the road, a ground surface drags at the tyres: the same car coasting from 25 m/s on grass
// has lost clearly more speed after two seconds than on the road.
TEST(VehicleRoot, GrassSlowsTheCarMoreThanTheRoad) {
    auto coast = [](bool grass) {
        VehicleTestContext ctx;
        Object* floor = ctx.createFloor();
        if (grass) {
            floor->addComponent<vehicle::GroundSurface>();
        }
        ctx.spawn({0, 0.5f, 0});
        ctx.simulate(0.5f);
        ctx.body().velocity = {0, 0, 25};
        ctx.simulate(2);
        return ctx.root().forwardSpeed();
    };
    float road = coast(false);
    float grass = coast(true);
    EXPECT_GT(road - grass, 4) << "road " << road << ", grass " << grass;
}

TEST(VehicleRoot, SameTenSecondsOfInputGiveBitIdenticalPositions) {
    auto run = [] {
        VehicleTestContext ctx;
        ctx.createFloor();
        ctx.createBox("Ramp", {0, 0, 60}, {8, 1, 12});
        ctx.spawn({0, 0.5f, 0});
        for (int frame = 0; frame < 600; ++frame) {
            float t = static_cast<float>(frame) / 60.0f;
            if (frame == 10) {
                ctx.pad->ThrottleDown();
            }
            if (frame == 120) {
                ctx.pad->BoostDown();
            }
            if (frame == 300) {
                ctx.pad->BoostUp();
                ctx.pad->HandbrakeDown();
            }
            if (frame == 360) {
                ctx.pad->HandbrakeUp();
            }
            if (frame == 480) {
                ctx.pad->ThrottleUp();
                ctx.pad->BrakeDown();
            }
            ctx.pad->SetSteer(std::sin(t * 1.3f) * 0.8f);
            ctx.frames(1);
        }
        Vec3 p = ctx.car->position();
        Quat q = ctx.car->rotation();
        return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, ctx.stunts().score, ctx.engine().boost};
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    EXPECT_GT(std::fabs(a[0]) + std::fabs(a[2]), 20) << "it went somewhere";
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
        << a[0] << "," << a[1] << "," << a[2] << " vs " << b[0] << "," << b[1] << "," << b[2];
}

TEST(VehicleRoot, BadTuningNeverBreaksTheVehicle) {
    VehicleTestContext ctx;
    ctx.createFloor();
    vehicle::VehicleBlueprint bp;
    bp.wheelRadius = std::nanf("");
    bp.suspensionTravel = -1;
    bp.suspensionStiffness = -5;
    bp.mass = 0;
    ctx.spawn({0, 1, 0}, bp);
    ctx.engine().torqueCurve.clear();
    ctx.engine().maxBoost = -4;
    ctx.engine().topSpeedKmh = std::nanf("");
    ctx.root().maxSteerAngle = std::nanf("");
    ctx.pad->ThrottleDown();
    ctx.pad->BoostDown();
    ctx.pad->SetSteer(std::nanf(""));
    ctx.simulate(3);
    Vec3 p = ctx.car->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(ctx.engine().boost));
    EXPECT_EQ(ctx.pad->steer, 0);
}

}  // namespace
}  // namespace platform
