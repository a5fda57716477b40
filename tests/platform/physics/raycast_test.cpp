/*
 * Checks what rays hit among boxes, triggers and meshes, and that they see objects where code has
 * just put them. Expected distances follow from box faces, which lie half a size from the centre.
 * Rays are cast both between frames and from a listener inside the physics step, since both must
 * see moved objects. The mesh tests let bodies come to rest on triangles and height grids, then
 * feed in broken data.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_test_context.h"

namespace platform {
namespace {

using test::PhysicsTestContext;

TEST(Raycast, FindsTheNearestSolidAndSkipsTriggersUnlessAsked) {
    PhysicsTestContext ctx;
    Object* floor = ctx.createFloor(0);
    Object* zone = ctx.createBox("Zone", {0, 2, 0}, {2, 1, 2}, true);
    Rigidbody* crate = ctx.createBody("Crate", {5, 3, 0});
    // Kinematic, so gravity would not pull the crate away from its place in the ray's path.
    crate->isKinematic = true;

    RaycastHit hit;
    ASSERT_TRUE(ctx.physics().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(&hit.collider->object(), floor);
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // The direction has length 3, yet the distance is in world units: the zone's top is at 2 +
    // 0.5, so 10 - 2.5 = 7.5. The filter's second value lets triggers count.
    ASSERT_TRUE(ctx.physics().raycast({0, 10, 0}, {0, -3, 0}, 20, hit, {nullptr, true}));
    EXPECT_EQ(&hit.collider->object(), zone);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    ASSERT_TRUE(ctx.physics().raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(&hit.collider->object(), &crate->object());
    // The filter's first value names a body to leave out, so the ray goes on to the floor below
    // the crate.
    ASSERT_TRUE(ctx.physics().raycast({5, 10, 0}, {0, -1, 0}, 20, hit, {crate, false}));
    EXPECT_EQ(&hit.collider->object(), floor) << "the ignored body is seen through";

    EXPECT_FALSE(ctx.physics().raycast({0, 10, 0}, {0, -1, 0}, 5, hit)) << "too short";
    // A zero direction, a NaN origin and a negative length each count as a miss and must not reach
    // the caller as a hit.
    EXPECT_FALSE(ctx.physics().raycast({0, 10, 0}, {0, 0, 0}, 20, hit));
    EXPECT_FALSE(ctx.physics().raycast({0, std::nanf(""), 0}, {0, -1, 0}, 20, hit));
    EXPECT_FALSE(ctx.physics().raycast({0, 10, 0}, {0, -1, 0}, -1, hit));
    // A miss also clears the result, so the floor found earlier is not left in hit.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST(Raycast, SeesObjectsMovedByCodeAtOnce) {
    PhysicsTestContext ctx;
    Object* wall = ctx.createBox("Wall", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(ctx.physics().raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // No step is taken between the move and the next ray, so the query itself has to pick up the
    // new place.
    wall->setPosition({0, 0, 20});
    ASSERT_TRUE(ctx.physics().raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

// Casts one ray inside each physics step, as a vehicle's wheels do.
struct StepRay final : PhysicsStepListener {
    PhysicsWorld* physics = nullptr;
    Vec3 origin;
    Vec3 direction;
    RaycastFilter filter;
    bool hit = false;
    RaycastHit result;
    void beforePhysicsStep(float) override { hit = physics->raycast(origin, direction, 50, result, filter); }
};

TEST(Raycast, RaysInsideAStepSeeWhatCodeMovedBeforeIt) {
    PhysicsTestContext ctx;
    Object* wall = ctx.createBox("Wall", {0, 0, 10}, {4, 4, 1});
    Rigidbody* cart = ctx.createBody("Cart", {20, 0, 0});
    cart->useGravity = false;
    Object* sensor = ctx.world.createObject("Sensor", &cart->object());
    auto* zone = sensor->addComponent<BoxCollider>();
    zone->size = {2, 2, 2};
    zone->isTrigger = true;
    StepRay ray;
    // The listener keeps a plain pointer to the physics world, so this must be set before the
    // first step calls it.
    ray.physics = &ctx.physics();
    ctx.physics().addStepListener(ray);
    ctx.frames(1);

    wall->setPosition({0, 0, 20});
    ray.origin = {0, 0, 0};
    ray.direction = {0, 0, 1};
    ctx.frames(1);
    ASSERT_TRUE(ray.hit);
    EXPECT_EQ(&ray.result.collider->object(), wall);
    EXPECT_NEAR(ray.result.distance, 19.5f, 1e-3f);

    cart->object().setPosition({-20, 0, 0});
    ray.origin = {-20, 10, 0};
    ray.direction = {0, -1, 0};
    // Leaves out the cart but lets triggers count. The zone's top is 1 above the cart's centre, so
    // the ray from 10 travels 9; the cart's own box would give 9.5.
    ray.filter = {cart, true};
    ctx.frames(1);
    ASSERT_TRUE(ray.hit);
    EXPECT_EQ(ray.result.collider, zone) << "the trigger riding on the moved body";
    EXPECT_NEAR(ray.result.distance, 9, 1e-3f);
    // The ray is a local that is destroyed before ctx, so it is taken off the listeners first.
    ctx.physics().removeStepListener(ray);
}

TEST(MeshCollider, TrianglesAndHeightfieldsCarryBodies) {
    PhysicsTestContext ctx;
    Object* road = ctx.world.createObject("Road");
    auto* tris = road->addComponent<MeshCollider>();
    tris->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // Two triangles share the diagonal from corner 0 to corner 2 and make one flat square.
    tris->triangles = {0, 1, 2, 0, 2, 3};
    Object* hills = ctx.world.createObject("Hills");
    hills->setPosition({50, 0, 0});
    auto* grid = hills->addComponent<MeshCollider>();
    grid->heightfieldColumns = 4;
    grid->heightfieldRows = 4;
    grid->cellSize = {5, 5};
    // 4 by 4 cells need 5 by 5 corner heights, and two triangles per cell give the 32 checked
    // below.
    grid->heights.assign(25, 2.0f);
    Rigidbody* onRoad = ctx.createBody("OnRoad", {0, 3, 0});
    Rigidbody* onHills = ctx.createBody("OnHills", {60, 5, 10});
    ctx.simulate(3);
    EXPECT_EQ(tris->triangleCount(), 2);
    EXPECT_EQ(grid->triangleCount(), 32);
    EXPECT_NEAR(onRoad->object().position().y, 0.5f, 0.05f);
    // The ground lies at 2 and the box reaches 0.5 below its centre.
    EXPECT_NEAR(onHills->object().position().y, 2.5f, 0.05f);
}

TEST(MeshCollider, BadDataIsLeftOutWithAWarning) {
    PhysicsTestContext ctx;
    log::clearHistory();
    Object* road = ctx.world.createObject("Road");
    auto* mesh = road->addComponent<MeshCollider>();
    mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {std::nanf(""), 0, 0}};
    // Read in threes: the first is good, the second uses the NaN corner, the third and fourth have
    // indices out of range, the fifth has no area, and a single index is left over.
    mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 1, 99, -1, 0, 1, 0, 0, 0, 2};
    mesh->heightfieldColumns = 3;
    mesh->heightfieldRows = 3;
    // A grid of 3 by 3 cells needs 16 heights; three make it unusable without costing the mesh its
    // good triangle.
    mesh->heights = {1, 2, 3};
    Object* empty = ctx.world.createObject("Empty");
    // A collider with no data at all must get through the steps as well.
    empty->addComponent<MeshCollider>();
    ctx.frames(2);
    EXPECT_EQ(mesh->triangleCount(), 1);
    EXPECT_TRUE(log::contains("bad triangles"));
    EXPECT_TRUE(log::contains("heightfield"));
    RaycastHit hit;
    // The point x -9, z 5 lies inside the one triangle that was kept.
    EXPECT_TRUE(ctx.physics().raycast({-9, 5, 5}, {0, -1, 0}, 10, hit));
}

}  // namespace
}  // namespace platform
