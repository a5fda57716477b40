/*
 * Drives rigid bodies through a PhysicsTestContext and checks where they end up. Each test makes
 * its bodies, sets fields or adds forces, and then steps in frames of 1/60 s, one fixed step each,
 * before reading positions, velocities or logged collisions. Tolerances leave room for stepwise
 * integration and contact handling, except in the last test, which demands equal bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/physics/physics_test_context.h"
#include "platform/physics/sphere_collider.h"

namespace platform {
namespace {

using test::PhysicsTestContext;
using test::RecordingListener;

TEST(Rigidbody, FallsAndRestsOnTheFloor) {
    PhysicsTestContext ctx;
    ctx.createFloor();
    Rigidbody* box = ctx.createBody("Box", {0, 3, 0});
    ctx.simulate(3);
    // The floor's top is at 0 and the box is 1 high, so its centre rests at 0.5. The fall of 2.5 m
    // takes about 0.7 s, which leaves over 2 s to settle.
    EXPECT_NEAR(box->object().position().y, 0.5f, 0.03f);
    EXPECT_LT(box->velocity.length(), 0.05f);
}

TEST(Rigidbody, CollisionReportsImpactSpeedToBothObjectsOnce) {
    PhysicsTestContext ctx;
    Object* floor = ctx.createFloor();
    auto* floorLog = floor->addComponent<RecordingListener>();
    // The centre starts at 5.5, so the lower face has exactly 5 m to fall.
    Rigidbody* box = ctx.createBody("Box", {0, 5.5f, 0});
    auto* boxLog = box->object().addComponent<RecordingListener>();
    ctx.simulate(3);
    // The box goes on resting on the floor after the impact, yet that contact must not be reported
    // again. The count is asserted because entries[0] is read below.
    ASSERT_EQ(boxLog->count("collision", "Floor"), 1) << boxLog->sequence();
    ASSERT_EQ(floorLog->count("collision", "Box"), 1) << floorLog->sequence();
    // A fall of 5 m meets the floor at about sqrt(2 g h).
    float expected = std::sqrt(2 * 9.81f * 5);
    // The expected speed is about 9.9 m/s. One step of gravity adds about 0.16 m/s, so the
    // tolerance covers a few steps of difference.
    EXPECT_NEAR(boxLog->entries[0].relativeSpeed, expected, 0.6f);
    EXPECT_FLOAT_EQ(floorLog->entries[0].relativeSpeed, boxLog->entries[0].relativeSpeed);
}

TEST(Rigidbody, MovingTheObjectKeepsTheVelocityUntilCodeClearsIt) {
    PhysicsTestContext ctx;
    Rigidbody* rb = ctx.createBody("Box", {0, 10, 0});
    rb->useGravity = false;
    rb->velocity = {3, 0, 0};
    ctx.frames(10);
    EXPECT_NEAR(rb->velocity.x, 3, 1e-4f);

    // Moving the object is a jump that leaves the velocity alone: the next step adds 3 / 60 = 0.05
    // to x, and with gravity off y stays at 20.
    rb->object().setPosition({100, 20, 0});
    ctx.frames(1);
    EXPECT_NEAR(rb->object().position().x, 100 + 3 * PhysicsTestContext::kFrame, 1e-3f);
    EXPECT_NEAR(rb->object().position().y, 20, 1e-4f);
    EXPECT_NEAR(rb->velocity.x, 3, 1e-4f);

    rb->velocity = {};
    ctx.frames(5);
    EXPECT_NEAR(rb->object().position().x, 100 + 3 * PhysicsTestContext::kFrame, 1e-3f);
}

TEST(Rigidbody, KinematicBodyMovedByCodePushesADynamicOne) {
    PhysicsTestContext ctx;
    ctx.createFloor();
    Rigidbody* pusher = ctx.createBody("Pusher", {-3, 1, 0}, {1, 2, 3});
    pusher->isKinematic = true;
    Rigidbody* crate = ctx.createBody("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    // Lets the crate settle before its starting position is read.
    ctx.frames(30);
    float start = crate->object().position().x;
    // 120 moves of 4 / 60 m add up to 8 m, from -3 to 5. The gap between pusher and crate is 2 m,
    // so about 6 m of pushing remain, well above the 3 m asked for below.
    for (int i = 0; i < 120; ++i) {
        pusher->object().translate({4 * PhysicsTestContext::kFrame, 0, 0});
        ctx.frames(1);
    }
    EXPECT_NEAR(pusher->object().position().x, 5, 1e-3f)
        << "a kinematic body goes exactly where code puts it";
    EXPECT_GT(crate->object().position().x, start + 3) << "the crate is pushed ahead of the pusher";
    EXPECT_GT(crate->object().position().x, pusher->object().position().x);
}

TEST(Rigidbody, NothingMovesWhileTheTimeScaleIsZero) {
    PhysicsTestContext ctx;
    Rigidbody* rb = ctx.createBody("Box", {0, 10, 0});
    ctx.frames(5);
    Vec3 before = rb->object().position();
    int64_t steps = ctx.physics().stepCount();
    ctx.world.time().timeScale = 0;
    ctx.frames(30);
    EXPECT_EQ(ctx.physics().stepCount(), steps);
    EXPECT_EQ(rb->object().position(), before);
    ctx.world.time().timeScale = 1;
    // The 30 stopped frames are not made up for afterwards: one frame at normal scale gives one
    // step.
    ctx.frames(1);
    EXPECT_EQ(ctx.physics().stepCount(), steps + 1);
}

TEST(Rigidbody, ForcesImpulsesAndTorquesMoveTheBody) {
    PhysicsTestContext ctx;
    Rigidbody* rb = ctx.createBody("Box", {0, 10, 0}, {1, 1, 1}, 2);
    rb->useGravity = false;
    // Without this the spin would be damped before it is compared with 2 below.
    rb->angularDrag = 0;
    ctx.frames(1);
    rb->addForce({2, 0, 0}, ForceMode::Impulse);  // 2 N·s on 2 kg
    ctx.frames(1);
    EXPECT_NEAR(rb->velocity.x, 1, 1e-4f);
    // This mode ignores the mass, so the 2 kg body gains the full 5 m/s.
    rb->addForce({0, 0, 5}, ForceMode::VelocityChange);
    ctx.frames(1);
    EXPECT_NEAR(rb->velocity.z, 5, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        // A force acts for one step and has to be added again each frame: 60 steps of 3 m/s² for
        // 1/60 s give 3 m/s.
        rb->addForce({0, 3, 0}, ForceMode::Acceleration);
        ctx.frames(1);
    }
    EXPECT_NEAR(rb->velocity.y, 3, 0.01f);
    rb->addTorque({0, 2, 0}, ForceMode::VelocityChange);
    ctx.frames(1);
    EXPECT_NEAR(rb->angularVelocity.y, 2, 1e-3f);
    // A push at a point off the centre also spins the body.
    Vec3 spinBefore = rb->angularVelocity;
    // The arm (1, 0, 0) crossed with the push (0, 0, 4) gives a turn of (0, -4, 0), so the spin
    // about y changes. The check below takes the absolute change and does not depend on its sign.
    rb->addForceAtPosition({0, 0, 4}, rb->worldCenterOfMass() + Vec3{1, 0, 0}, ForceMode::Impulse);
    ctx.frames(1);
    EXPECT_GT(std::fabs(rb->angularVelocity.y - spinBefore.y), 0.5f);
}

TEST(Rigidbody, BadTuningIsClampedAndNeverBreaksTheWorld) {
    PhysicsTestContext ctx;
    ctx.createFloor();
    Rigidbody* nanMass = ctx.createBody("NanMass", {0, 2, 0});
    nanMass->mass = std::nanf("");
    Rigidbody* negative = ctx.createBody("Negative", {3, 2, 0}, {-1, 0, 1}, -5);
    negative->drag = -3;
    negative->angularDrag = 40;
    Rigidbody* sphere = ctx.createBody("Sphere", {6, 2, 0});
    auto* s = sphere->object().addComponent<SphereCollider>();
    s->radius = std::nanf("");
    ctx.frames(10);
    // Bad values also arrive after ten normal frames, so they must be caught while the world is
    // running as well as at the start.
    sphere->velocity = {std::nanf(""), 0, 0};
    nanMass->addForce({std::nanf(""), 0, 0});
    ctx.simulate(2);
    for (Rigidbody* rb : {nanMass, negative, sphere}) {
        Vec3 p = rb->object().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << rb->object().name();
        // A body that had dropped through the floor would be many metres below this limit after 2
        // s.
        EXPECT_GT(p.y, -0.5f) << rb->object().name() << " stays on the floor";
    }
}

TEST(Rigidbody, ABodyWithoutCollidersStillFalls) {
    PhysicsTestContext ctx;
    ctx.createFloor();
    Object* o = ctx.world.createObject("Ghost");
    o->setPosition({0, 5, 0});
    o->addComponent<Rigidbody>();
    ctx.simulate(2);
    // Free fall for 2 s covers about 19.6 m, which puts the object near -14.6.
    EXPECT_LT(o->position().y, -5) << "it has nothing to land with";
}

TEST(Rigidbody, SameInputsGiveBitIdenticalResults) {
    // Each run builds its own context, so the second one starts from the same state as the first.
    auto run = [] {
        PhysicsTestContext ctx;
        ctx.createFloor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            // The unit boxes start 0.1 apart in height and shifted sideways by up to 0.6, so they
            // fall onto one another off centre and give many contacts whose handling must repeat
            // exactly.
            Rigidbody* rb = ctx.createBody("B" + std::to_string(i), {0.3f * static_cast<float>(i % 3),
                                                                     1.0f + 1.1f * static_cast<float>(i),
                                                                     0.2f * static_cast<float>(i % 2)});
            rb->angularVelocity = {0.1f * static_cast<float>(i), 0, 0.05f};
            bodies.push_back(rb);
        }
        ctx.simulate(10);
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            Vec3 p = rb->object().position();
            Quat q = rb->object().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    // Must hold before the memcmp, which reads a.size() floats from both arrays.
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace platform
