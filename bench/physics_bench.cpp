// One fixed physics step of a level-sized world: a 2,000-triangle road, 40 static boxes, 40
// triggers across the road and one vehicle. Each case steps our physics world (transform sync, the
// vehicle's four raycast wheels and tyre model, the Bullet step, write-back, contact bookkeeping
// and callbacks) beside a bare Bullet world holding the same bodies with the same collision
// filters, stepped directly with the same four wheel rays and plain spring forces. The two run in
// alternate blocks within one benchmark and are timed on the thread's CPU clock, so both see the
// same machine; "overhead_pct" is (our step - bare step) / bare step.
//
// parked:  the vehicle stands on its wheels in both worlds (its body stays awake under the wheel
//          forces, as it does in a level); the counters show both rest at the same height.
// driving: at the start of each step both chassis are put on the same path, 40 m/s straight down
//          the road through all the gates and back to the start, so Bullet meets the same
//          overlaps, rays and gates in both; only our wheels' tyre forces differ from the bare
//          springs, and the next step's pose overrides what they did.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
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
constexpr int kBlock = 60;        // steps timed at a time in one world, then the other
constexpr float kPathSpeed = 40;  // m/s on the driving path (144 km/h)
constexpr float kPathStartZ = 4;  // m
constexpr float kPathEndZ = kRows * kCell - 20;
constexpr float kParkedZ = 30;  // m, between two gates

float roadHeight(int col, int row) {
    return 0.05f * std::sin(static_cast<float>(col) * 0.7f) * std::cos(static_cast<float>(row) * 0.3f);
}

Vec3 boxPosition(int i) {
    return {i % 2 == 0 ? -36.0f : 36.0f, 1, 10.0f + 4.5f * static_cast<float>(i)};
}
Vec3 triggerPosition(int i) {
    return {0, 1.5f, 8.0f + 4.6f * static_cast<float>(i)};
}

// The vehicle origin's height on the driving path: where both vehicles settle when parked.
constexpr float kRideHeight = 0.2f;

// Where the driving path has the vehicle's origin after `step` steps.
Vec3 pathPosition(int64_t step) {
    float length = kPathEndZ - kPathStartZ;
    float z = std::fmod(static_cast<float>(step) * kDt * kPathSpeed, length);
    return {0, kRideHeight, kPathStartZ + z};
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level in our physics world.
class LayerLevel {
public:
    explicit LayerLevel(bool driving) : driving_(driving) {
        log::setStderr(false);
        Object* road = world_.createObject("Road");
        road->setPosition({-kColumns * kCell / 2, 0, 0});
        mesh_ = road->addComponent<MeshCollider>();
        mesh_->heightfieldColumns = kColumns;
        mesh_->heightfieldRows = kRows;
        mesh_->cellSize = {kCell, kCell};
        for (int row = 0; row <= kRows; ++row) {
            for (int col = 0; col <= kColumns; ++col) {
                mesh_->heights.push_back(roadHeight(col, row));
            }
        }
        for (int i = 0; i < 40; ++i) {
            Object* b = world_.createObject("Barrier");
            b->setPosition(boxPosition(i));
            b->addComponent<BoxCollider>()->size = {2, 2, 2};
            Object* t = world_.createObject("Checkpoint");
            t->setPosition(triggerPosition(i));
            auto* c = t->addComponent<BoxCollider>();
            c->size = {12, 3, 1};
            c->isTrigger = true;
        }
        car_ = vehicle::buildVehicle(world_, {}, {0, kRideHeight, driving ? kPathStartZ : kParkedZ});
        root_ = car_->getComponent<vehicle::VehicleRoot>();
        body_ = car_->getComponent<Rigidbody>();
        physics_ = &PhysicsWorld::of(world_);
        root_->throttle = driving ? 0.6f : 0;
    }

    void step() {
        if (driving_) {
            car_->setPositionAndRotation(pathPosition(steps_), Quat{});
            body_->velocity = {0, 0, kPathSpeed};
            body_->angularVelocity = {};
        }
        physics_->onFixedStep(kDt);
        ++steps_;
    }

    float height() const { return car_->position().y; }
    float speedKmh() const { return root_->speedKmh(); }
    int pairs() const { return physics_->touchingPairCount(); }
    int triangles() const { return mesh_->triangleCount(); }

private:
    bool driving_;
    World world_;
    MeshCollider* mesh_ = nullptr;
    Object* car_ = nullptr;
    vehicle::VehicleRoot* root_ = nullptr;
    Rigidbody* body_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    int64_t steps_ = 0;
};

// Wheel rays see through triggers and the car itself, as ours do.
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != ignore && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    const btCollisionObject* ignore = nullptr;
};

// The collision groups and masks our world gives the same kinds of object.
constexpr int kStaticSolid = 1 << 6;
constexpr int kStaticTrigger = 1 << 7;
constexpr int kDynamic = 1 << 8;
constexpr int kKinematic = 1 << 9;
constexpr int kSensor = 1 << 10;

// The same level in a Bullet world of its own.
class BareLevel {
public:
    explicit BareLevel(bool driving)
        : driving_(driving),
          dispatcher_(&config_),
          dyn_(&dispatcher_, &broadphase_, &solver_, &config_),
          tris_(true, false),
          barrier_(btVector3(1, 1, 1)),
          gate_(btVector3(6, 1.5f, 0.5f)),
          chassis_(btVector3(0.9f, 0.3f, 2.0f)),
          compound_(false, 1),
          sensorShape_(btVector3(0.95f, 0.35f, 2.05f)),
          roofShape_(btVector3(0.72f, 0.1f, 1.0f)) {
        dyn_.setGravity(btVector3(0, -9.81f, 0));
        auto at = [](int col, int row) {
            return btVector3(-kColumns * kCell / 2 + static_cast<float>(col) * kCell, roadHeight(col, row),
                             static_cast<float>(row) * kCell);
        };
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                tris_.addTriangle(at(col, row), at(col, row + 1), at(col + 1, row + 1));
                tris_.addTriangle(at(col, row), at(col + 1, row + 1), at(col + 1, row));
            }
        }
        roadShape_ = std::make_unique<btBvhTriangleMeshShape>(&tris_, true);
        addStatic(roadShape_.get(), btVector3(0, 0, 0), false);
        for (int i = 0; i < 40; ++i) {
            Vec3 b = boxPosition(i);
            Vec3 t = triggerPosition(i);
            addStatic(&barrier_, btVector3(b.x, b.y, b.z), false);
            addStatic(&gate_, btVector3(t.x, t.y, t.z), true);
        }

        // The vehicle: a chassis box in a compound around the mass centre, two sensors riding on it.
        compound_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &chassis_);
        btVector3 inertia;
        compound_.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &compound_, inertia);
        car_ = std::make_unique<btRigidBody>(info);
        car_->setWorldTransform(comPose(btVector3(0, kRideHeight, driving ? kPathStartZ : kParkedZ)));
        car_->setDamping(0, 0.05f);
        dyn_.addRigidBody(car_.get(), kDynamic,
                          kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kSensor);
        sensors_[0].setCollisionShape(&sensorShape_);
        sensors_[1].setCollisionShape(&roofShape_);
        for (btCollisionObject& s : sensors_) {
            s.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
            s.setActivationState(DISABLE_DEACTIVATION);
            s.setIgnoreCollisionCheck(car_.get(), true);
            dyn_.addCollisionObject(&s, kSensor, kStaticTrigger | kDynamic | kKinematic | kSensor);
        }
    }

    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    ~BareLevel() {
        for (btCollisionObject& s : sensors_) {
            dyn_.removeCollisionObject(&s);
        }
        dyn_.removeRigidBody(car_.get());
        for (auto& o : statics_) {
            dyn_.removeCollisionObject(o.get());
        }
    }

    void step() {
        btRigidBody& car = *car_;
        if (driving_) {
            Vec3 p = pathPosition(steps_);
            btTransform pose = comPose(btVector3(p.x, p.y, p.z));
            car.setWorldTransform(pose);
            car.setInterpolationWorldTransform(pose);
            car.setLinearVelocity(btVector3(0, 0, kPathSpeed));
            car.setAngularVelocity(btVector3(0, 0, 0));
            car.activate(true);
        }
        // No bounding boxes are refreshed here: the rays skip the car and its sensors, and the step
        // recomputes every box before it looks for contacts.
        const btTransform& t = car.getWorldTransform();
        for (int i = 0; i < 2; ++i) {
            sensors_[i].setWorldTransform(
                t * btTransform(btQuaternion::getIdentity(), btVector3(0, i == 0 ? 0.25f : 0.65f, 0)));
            sensors_[i].setInterpolationWorldTransform(sensors_[i].getWorldTransform());
        }
        btVector3 up = t.getBasis().getColumn(1);
        constexpr btScalar kTravel = 0.3f;
        constexpr btScalar kReach = 0.65f;
        constexpr btScalar kMassShare = kMass / 4;
        for (const btVector3& m : mounts_) {
            btVector3 from = t * m;
            btVector3 to = from - up * kReach;
            SolidRay ray(from, to);
            ray.ignore = &car;
            dyn_.rayTest(from, to, ray);
            if (!ray.hasHit()) {
                continue;
            }
            btScalar distance = ray.m_closestHitFraction * kReach;
            btVector3 rel = ray.m_hitPointWorld - t.getOrigin();
            btVector3 v = car.getVelocityInLocalPoint(rel);
            btScalar compressionSpeed = -v.dot(up);
            btScalar load = std::clamp(30000 * std::min(kReach - distance, kTravel) + 4000 * compressionSpeed,
                                       btScalar(0), kMass * 9.81f * 6);
            // The tyre stops its share of the body sliding, within its grip.
            btVector3 n = ray.m_hitNormalWorld;
            btVector3 slide = (v - n * v.dot(n)) * (-kMassShare / kDt);
            btScalar limit = 1.3f * load;
            if (slide.length() > limit) {
                slide *= limit / slide.length();
            }
            car.applyForce(up * load + slide, rel);
        }
        car.activate(true);
        dyn_.stepSimulation(kDt, 0, kDt);
        ++steps_;
    }

    float height() const { return static_cast<float>(car_->getWorldTransform().getOrigin().y()) - 0.25f; }
    float speedKmh() const { return static_cast<float>(car_->getLinearVelocity().length()) * 3.6f; }

private:
    static constexpr btScalar kMass = 1200;

    // The pose of the body for a vehicle origin at `origin`: its mass centre is 0.25 m higher.
    static btTransform comPose(btVector3 origin) {
        return btTransform(btQuaternion::getIdentity(), origin + btVector3(0, 0.25f, 0));
    }

    void addStatic(btCollisionShape* shape, btVector3 pos, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        if (trigger) {
            dyn_.addCollisionObject(o.get(), kStaticTrigger, kDynamic | kKinematic | kSensor);
        } else {
            dyn_.addCollisionObject(o.get(), kStaticSolid, kDynamic);
        }
        statics_.push_back(std::move(o));
    }

    bool driving_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dyn_;
    btTriangleMesh tris_;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape_;
    btBoxShape barrier_;
    btBoxShape gate_;
    btBoxShape chassis_;
    btCompoundShape compound_;
    btBoxShape sensorShape_;
    btBoxShape roofShape_;
    std::unique_ptr<btRigidBody> car_;
    btCollisionObject sensors_[2];
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    // Wheel mounts from the mass centre.
    const btVector3 mounts_[4] = {
        {-0.8f, 0.1f, 1.3f}, {0.8f, 0.1f, 1.3f}, {-0.8f, 0.1f, -1.3f}, {0.8f, 0.1f, -1.3f}};
    int64_t steps_ = 0;
};

template <class Level>
double timeBlock(Level& level) {
    double start = threadSeconds();
    for (int i = 0; i < kBlock; ++i) {
        level.step();
    }
    return threadSeconds() - start;
}

void BM_LevelStep(benchmark::State& state) {
    bool driving = state.range(0) != 0;
    state.SetLabel(driving ? "driving" : "parked");
    LayerLevel layer(driving);
    BareLevel bare(driving);
    // Two seconds to settle on the springs and warm the caches.
    for (int i = 0; i < 2; ++i) {
        timeBlock(layer);
        timeBlock(bare);
    }
    double layerSeconds = 0;
    double bareSeconds = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        layerSeconds += timeBlock(layer);
        bareSeconds += timeBlock(bare);
        steps += kBlock;
    }
    double layerUs = layerSeconds / static_cast<double>(steps) * 1e6;
    double bareUs = bareSeconds / static_cast<double>(steps) * 1e6;
    state.counters["layer_us"] = layerUs;
    state.counters["bare_us"] = bareUs;
    state.counters["overhead_pct"] = (layerUs - bareUs) / bareUs * 100;
    state.counters["layer_kmh"] = layer.speedKmh();
    state.counters["bare_kmh"] = bare.speedKmh();
    state.counters["layer_y"] = layer.height();
    state.counters["bare_y"] = bare.height();
    state.counters["pairs"] = layer.pairs();
    state.counters["triangles"] = layer.triangles();
}
BENCHMARK(BM_LevelStep)->Arg(0)->Arg(1)->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
