/*
 * Sends moving bodies through trigger boxes and checks which enter and exit callbacks each side
 * hears, and in what order. Pass sets up the common run: listeners sit on the gate and on the
 * runner, simulate() moves time on by seconds, and the tests then read the logs. Tests that need
 * child colliders, a callback with side effects or no body at all build their own scene. Object
 * pointers are borrowed from the context's world, so the context has to outlive their use.
 */
#include <gtest/gtest.h>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_test_context.h"
#include "platform/physics/sphere_collider.h"

namespace platform {
namespace {

using test::PhysicsTestContext;
using test::RecordingListener;

enum class Shape { Box, Sphere, Capsule };

// A body of the given shape that glides along +x at 6 m/s, without gravity, through a trigger box.
struct Pass {
    PhysicsTestContext ctx;
    Object* trigger = nullptr;
    RecordingListener* triggerLog = nullptr;
    Rigidbody* body = nullptr;
    RecordingListener* bodyLog = nullptr;

    explicit Pass(Shape shape) {
        // The gate covers x from -1 to 1. A runner 1 m wide starting at -6 touches it when its
        // centre reaches -1.5, after 0.75 s, and leaves at 1.5, after 1.25 s, so one second in it
        // is at the middle.
        trigger = ctx.createBox("Gate", {0, 1, 0}, {2, 4, 4}, true);
        triggerLog = trigger->addComponent<RecordingListener>();
        Object* o = ctx.world.createObject("Runner");
        o->setPosition({-6, 1, 0});
        switch (shape) {
            case Shape::Box:
                o->addComponent<BoxCollider>()->size = {1, 1, 1};
                break;
            case Shape::Sphere:
                o->addComponent<SphereCollider>()->radius = 0.5f;
                break;
            case Shape::Capsule:
                o->addComponent<CapsuleCollider>()->direction = CapsuleCollider::Axis::X;
                break;
        }
        body = o->addComponent<Rigidbody>();
        body->useGravity = false;
        body->velocity = {6, 0, 0};
        bodyLog = o->addComponent<RecordingListener>();
    }
};

class TriggerPass : public ::testing::TestWithParam<Shape> {};

TEST_P(TriggerPass, GivesExactlyOneEnterAndOneExitToBothSides) {
    Pass pass(GetParam());
    pass.ctx.simulate(3);
    EXPECT_GT(pass.body->object().position().x, 8) << "triggers never stop what passes through them";
    EXPECT_EQ(pass.triggerLog->sequence(), "enter:Runner exit:Runner");
    EXPECT_EQ(pass.bodyLog->sequence(), "enter:Gate exit:Gate");
    // Strictly earlier: an enter and exit given in the same frame would fail here even with the
    // right sequence.
    EXPECT_LT(pass.triggerLog->entries[0].frame, pass.triggerLog->entries[1].frame);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerPass, ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule));

TEST(Trigger, DeactivatingInsideGivesNoFurtherCallbacksAndReactivatingEntersAgain) {
    Pass pass(Shape::Box);
    pass.ctx.simulate(1);  // the runner is inside the gate now
    ASSERT_EQ(pass.triggerLog->sequence(), "enter:Runner");
    // At rest near x = 0 the runner cannot leave by moving, so a later callback could only come
    // from the activation changes.
    pass.body->velocity = {};
    pass.ctx.frames(2);
    pass.body->object().setActive(false);
    pass.ctx.simulate(1);
    // No exit is sent on deactivation, so a listener that counts enters against exits will not
    // balance once the object comes back and enters again.
    EXPECT_EQ(pass.triggerLog->sequence(), "enter:Runner");
    EXPECT_EQ(pass.bodyLog->sequence(), "enter:Gate");
    pass.body->object().setActive(true);
    pass.ctx.frames(3);
    EXPECT_EQ(pass.triggerLog->sequence(), "enter:Runner enter:Runner");
}

TEST(Trigger, DestroyingEitherSideInsideIsSilentAndSafe) {
    for (bool destroyTrigger : {false, true}) {
        SCOPED_TRACE(destroyTrigger ? "trigger destroyed" : "body destroyed");
        Pass pass(Shape::Sphere);
        pass.ctx.simulate(1);
        ASSERT_EQ(pass.triggerLog->count("enter"), 1);
        // Taken before the destroy, so that an exit sent by destroy() itself would show up as
        // growth too.
        size_t triggerSeen = pass.triggerLog->entries.size();
        size_t bodySeen = pass.bodyLog->entries.size();
        pass.ctx.world.destroy(destroyTrigger ? pass.trigger : &pass.body->object());
        pass.ctx.simulate(2);
        // Only the survivor's log is read, because the other listener is a component of the
        // destroyed object.
        if (!destroyTrigger) {
            EXPECT_EQ(pass.triggerLog->entries.size(), triggerSeen);
        } else {
            EXPECT_EQ(pass.bodyLog->entries.size(), bodySeen);
        }
        EXPECT_EQ(pass.ctx.physics().touchingPairCount(), 0);
    }
}

TEST(Trigger, DestroyingInsideTheCallbackSkipsTheRestOfThatStep) {
    // A coin that destroys itself when collected must not hear from the same car again.
    PhysicsTestContext ctx;
    Object* coin = ctx.createBox("Coin", {0, 1, 0}, {1, 1, 1}, true);
    auto* coinLog = coin->addComponent<RecordingListener>();
    int collected = 0;
    // The lambda holds references to locals, so they must live through simulate().
    coinLog->whenEntered = [&](Collider&) {
        ++collected;
        ctx.world.destroy(coin);
    };
    Object* car = ctx.world.createObject("Car");
    car->setPosition({-4, 1, 0});
    auto* rb = car->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {8, 0, 0};
    // Two colliders of one body touch the coin in the same step.
    Object* front = ctx.createBox("Front", {-3.6f, 1, 0}, {0.5f, 0.5f, 0.5f});
    front->setParent(car);
    Object* back = ctx.createBox("Back", {-4.4f, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
    back->setParent(car);
    auto* carLog = car->addComponent<RecordingListener>();
    ctx.simulate(2);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(carLog->count("exit"), 0) << carLog->sequence();
    // Zero is accepted as well as one, as the coin may be gone before the car's side is told.
    EXPECT_LE(carLog->count("enter", "Coin"), 1) << carLog->sequence();
}

TEST(Trigger, ColliderOnAChildReportsItselfAndReachesTheBodysObject) {
    PhysicsTestContext ctx;
    Object* zone = ctx.createBox("Zone", {0, 1, 0}, {2, 4, 4}, true);
    auto* zoneLog = zone->addComponent<RecordingListener>();
    Object* car = ctx.world.createObject("Vehicle");
    car->setPosition({-6, 1, 0});
    Object* body = ctx.createBox("Body", {-6, 1, 0}, {1.6f, 1, 3});
    body->setTag("Body Collider");
    body->setParent(car);
    // 0.1 m larger than the body box on each side, so it reaches the zone first: at a car position
    // of -1.9 against -1.8.
    Object* sensor = ctx.createBox("Sensor", {-6, 1, 0}, {1.8f, 1.2f, 3.2f}, true);
    sensor->setTag("Car");
    sensor->setParent(car);
    auto* rb = car->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {6, 0, 0};
    auto* carLog = car->addComponent<RecordingListener>();
    std::vector<std::string> tags;
    zoneLog->whenEntered = [&](Collider& other) {
        tags.push_back(other.object().tag());
        EXPECT_EQ(other.object().parent(), car);
        EXPECT_EQ(other.attachedRigidbody(), rb);
    };
    ctx.simulate(3);
    EXPECT_EQ(zoneLog->count("enter", "Body"), 1);
    EXPECT_EQ(zoneLog->count("enter", "Sensor"), 1);
    EXPECT_EQ(zoneLog->count("exit"), 2);
    EXPECT_EQ(tags.size(), 2u);
    EXPECT_NE(std::find(tags.begin(), tags.end(), "Car"), tags.end());
    EXPECT_EQ(carLog->count("enter", "Zone"), 2) << "the body's object hears of both its colliders";
    EXPECT_EQ(carLog->count("exit", "Zone"), 2);
}

TEST(Trigger, StaticThingsDoNotTriggerEachOther) {
    PhysicsTestContext ctx;
    ctx.createFloor();
    Object* zone = ctx.createBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone->addComponent<RecordingListener>();
    // The wall lies wholly within the zone from the start, but neither has a Rigidbody, so no
    // enter may be reported.
    ctx.createBox("Wall", {0, 1, 0}, {1, 2, 1});
    ctx.simulate(1);
    EXPECT_TRUE(log->entries.empty()) << log->sequence();
}

}  // namespace
}  // namespace platform
