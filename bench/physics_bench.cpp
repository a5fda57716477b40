// One fixed physics step of a level-sized world: a 2,000-triangle road, 40 static boxes, 40
// triggers along the road and one vehicle driving over them. BM_LayerStep runs our physics world
// (transform sync, the vehicle's four raycast wheels, the Bullet step, write-back, contact
// bookkeeping and callbacks); BM_BareBulletStep steps a Bullet world holding the same bodies
// directly, with the same four wheel rays and spring forces, so the difference is our layer's cost.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_builder.h"
#include "platform/vehicle/vehicle_root.h"

namespace {

using namespace platform;

constexpr int kColumns = 20;  // road cells across (x)
constexpr int kRows = 50;     // road cells along (z); 20 × 50 × 2 = 2,000 triangles
constexpr float kCell = 4;    // m
constexpr float kDt = 1.0f / 60.0f;

float roadHeight(int col, int row) { return 0.05f * std::sin(static_cast<float>(col) * 0.7f) * std::cos(static_cast<float>(row) * 0.3f); }

Vec3 boxPosition(int i) { return {i % 2 == 0 ? -36.0f : 36.0f, 1, 10.0f + 4.5f * static_cast<float>(i)}; }
Vec3 triggerPosition(int i) { return {0, 1.5f, 8.0f + 4.6f * static_cast<float>(i)}; }

void BM_LayerStep(benchmark::State& state) {
    log::setStderr(false);
    World world;
    Object* road = world.createObject("Road");
    road->setPosition({-kColumns * kCell / 2, 0, 0});
    auto* mesh = road->addComponent<MeshCollider>();
    mesh->heightfieldColumns = kColumns;
    mesh->heightfieldRows = kRows;
    mesh->cellSize = {kCell, kCell};
    for (int row = 0; row <= kRows; ++row) {
        for (int col = 0; col <= kColumns; ++col) {
            mesh->heights.push_back(roadHeight(col, row));
        }
    }
    for (int i = 0; i < 40; ++i) {
        Object* b = world.createObject("Barrier");
        b->setPosition(boxPosition(i));
        b->addComponent<BoxCollider>()->size = {2, 2, 2};
        Object* t = world.createObject("Checkpoint");
        t->setPosition(triggerPosition(i));
        auto* c = t->addComponent<BoxCollider>();
        c->size = {12, 3, 1};
        c->isTrigger = true;
    }
    Object* car = vehicle::buildVehicle(world, {}, {0, 0.6f, 4});
    auto* root = car->getComponent<vehicle::VehicleRoot>();
    PhysicsWorld& physics = PhysicsWorld::of(world);
    root->throttle = 0.6f;
    for (int i = 0; i < 60; ++i) {
        physics.onFixedStep(kDt);
    }
    for (auto _ : state) {
        physics.onFixedStep(kDt);
        if (car->position().z > kRows * kCell - 20) {
            state.PauseTiming();
            car->setPosition({0, car->position().y, 4});
            state.ResumeTiming();
        }
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangleCount());
    state.counters["pairs"] = physics.touchingPairCount();
    state.counters["speed"] = root->speedKmh();
}
BENCHMARK(BM_LayerStep)->MinTime(2.0);

// Wheel rays see through triggers and the car itself, as ours do.
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != ignore && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    const btCollisionObject* ignore = nullptr;
};

void BM_BareBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn(&dispatcher, &broadphase, &solver, &config);
    dyn.setGravity(btVector3(0, -9.81f, 0));

    btTriangleMesh tris(true, false);
    auto at = [](int col, int row) {
        return btVector3(-kColumns * kCell / 2 + static_cast<float>(col) * kCell, roadHeight(col, row), static_cast<float>(row) * kCell);
    };
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            tris.addTriangle(at(col, row), at(col, row + 1), at(col + 1, row + 1));
            tris.addTriangle(at(col, row), at(col + 1, row + 1), at(col + 1, row));
        }
    }
    btBvhTriangleMeshShape roadShape(&tris, true);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto addStatic = [&](btCollisionShape* shape, btVector3 pos, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        dyn.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    };
    addStatic(&roadShape, btVector3(0, 0, 0), false);
    btBoxShape barrier(btVector3(1, 1, 1));
    btBoxShape gate(btVector3(6, 1.5f, 0.5f));
    for (int i = 0; i < 40; ++i) {
        Vec3 b = boxPosition(i);
        Vec3 t = triggerPosition(i);
        addStatic(&barrier, btVector3(b.x, b.y, b.z), false);
        addStatic(&gate, btVector3(t.x, t.y, t.z), true);
    }

    // The vehicle: a chassis box in a compound around the mass centre, two sensors riding on it.
    btBoxShape chassis(btVector3(0.9f, 0.3f, 2.0f));
    btCompoundShape compound(false, 1);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &chassis);
    btVector3 inertia;
    compound.calculateLocalInertia(1200, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &compound, inertia);
    btRigidBody car(info);
    car.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 4)));
    car.setDamping(0, 0.05f);
    dyn.addRigidBody(&car);
    btBoxShape sensorShape(btVector3(0.95f, 0.35f, 2.05f));
    btBoxShape roofShape(btVector3(0.72f, 0.1f, 1.0f));
    btCollisionObject sensors[2];
    sensors[0].setCollisionShape(&sensorShape);
    sensors[1].setCollisionShape(&roofShape);
    for (btCollisionObject& s : sensors) {
        s.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.setActivationState(DISABLE_DEACTIVATION);
        s.setIgnoreCollisionCheck(&car, true);
        dyn.addCollisionObject(&s, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    }
    const btVector3 mounts[4] = {{-0.8f, 0.1f, 1.3f}, {0.8f, 0.1f, 1.3f}, {-0.8f, 0.1f, -1.3f}, {0.8f, 0.1f, -1.3f}};

    auto step = [&] {
        const btTransform& t = car.getWorldTransform();
        sensors[0].setWorldTransform(t * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)));
        sensors[1].setWorldTransform(t * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.65f, 0)));
        btVector3 up = t.getBasis().getColumn(1);
        btVector3 fwd = t.getBasis().getColumn(2);
        for (const btVector3& m : mounts) {
            btVector3 from = t * m;
            btVector3 to = from - up * 0.65f;
            SolidRay ray(from, to);
            ray.ignore = &car;
            dyn.rayTest(from, to, ray);
            if (ray.hasHit()) {
                btScalar compression = (1 - ray.m_closestHitFraction) * 0.65f;
                btVector3 rel = ray.m_hitPointWorld - t.getOrigin();
                btScalar speed = car.getVelocityInLocalPoint(rel).dot(up);
                car.applyForce(up * (30000 * compression - 4000 * speed) + fwd * 1500, rel);
            }
        }
        // Drag that holds it near the layer vehicle's top speed, so both spend as long in the gates.
        btVector3 v = car.getLinearVelocity();
        car.applyCentralForce(-v * v.length() * 3.5f);
        dyn.stepSimulation(kDt, 0, kDt);
    };
    for (int i = 0; i < 60; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
        if (car.getWorldTransform().getOrigin().z() > kRows * kCell - 20) {
            state.PauseTiming();
            btTransform t = car.getWorldTransform();
            t.getOrigin().setZ(4);
            car.setWorldTransform(t);
            state.ResumeTiming();
        }
    }
    state.counters["speed"] = car.getLinearVelocity().length() * 3.6f;
    for (btCollisionObject& s : sensors) {
        dyn.removeCollisionObject(&s);
    }
    dyn.removeRigidBody(&car);
    for (auto& o : objects) {
        dyn.removeCollisionObject(o.get());
    }
}
BENCHMARK(BM_BareBulletStep)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
