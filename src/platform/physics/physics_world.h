#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"

struct btDbvtBroadphase;
class btCollisionObject;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace platform {

class Collider;
class DynamicsWorld;
class Object;
class Rigidbody;

// Code that acts inside each physics step, after moved objects were carried over to the bodies and
// before the simulation advances (a vehicle's wheels push its body here). It must not create or
// destroy objects; forces given to bodies here act in this step.
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    virtual void beforePhysicsStep(float dt) = 0;
};

// What a ray skips.
struct RaycastFilter {
    const Rigidbody* ignore = nullptr;  // the colliders of this body
    bool hitTriggers = false;
};

// The Bullet world of a game world: colliders and bodies register with it when they are enabled.
// Each fixed step it carries moved objects over to their bodies, lets step listeners act, advances
// the simulation by exactly one step, writes the poses back to the objects, then reports trigger
// enter/exit and collision starts to the components of both objects (and of the bodies' objects).
// The same inputs give bit-identical results.
class PhysicsWorld final : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of a world, made on first use.
    static PhysicsWorld& of(World& world) { return world.system<PhysicsWorld>(); }

    void onFixedStep(float dt) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // The nearest hit along a ray, up to `maxDistance` m. False when nothing is hit or the ray is
    // bad (no direction, not finite).
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 const RaycastFilter& filter = {});

    // Carries added, removed and moved colliders and bodies over to Bullet; each step does this
    // first, and raycasts do it when something changed since.
    void syncTransforms();

    void addStepListener(PhysicsStepListener& listener);
    void removeStepListener(PhysicsStepListener& listener);

    int64_t stepCount() const { return steps_; }
    // The Bullet world underneath, for benchmarks that step it bare beside this layer.
    btDiscreteDynamicsWorld& bulletWorld();
    // Every step recomputes the bounding box of every static collider, as a plain Bullet step does.
    // Off by default: the boxes are set when a collider is added or moved, with bit-identical
    // results. For benchmarks and for tests that compare the two.
    void setRecomputeStaticBounds(bool on);
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // The number of trigger and solid contacts that were touching after the last step.
    int touchingPairCount() const { return static_cast<int>(touching_.size()); }
    // Solid colliders of other objects that touched this body's colliders after the last step.
    int solidContactCount(const Rigidbody& body) const;

private:
    friend class Collider;
    friend class Rigidbody;

    // Two colliders in touch. Plain pointers are safe: a collider leaves every pair when it is
    // disabled or destroyed, and its memory outlives the frame it was destroyed in.
    struct Pair {
        uint32_t serialA = 0;  // serialA < serialB
        uint32_t serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Vec3 point;
        Vec3 normal;  // from b towards a
        float relativeSpeed = 0;
        float normalSpeed = 0;
    };

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);

    void unbind(Collider& c, bool rebuildOwner);
    void bind(Collider& c);
    void rebuildBody(Rigidbody& rb);
    void destroyBody(Rigidbody& rb);
    void unbindUnder(Rigidbody& rb);
    void purgePairs(const Collider& c);
    void markAabbStale(btCollisionObject& o);
    void refreshAabbs(const btCollisionObject* ignore, bool triggers);
    void applyBodyInputs(Rigidbody& rb, float dt);
    void writeBack();
    void collectPairs(std::vector<Pair>& out);
    void dispatch(const std::vector<Pair>& current);
    bool usable(const Collider* c) const;
    void deliverEnter(Collider& self, Collider& other);
    void deliverExit(Collider& self, Collider& other);
    void deliverCollision(Collider& self, Collider& other, const Pair& p);

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> dynamics_;
    std::vector<Collider*> colliders_;  // in serial order
    std::vector<Rigidbody*> bodies_;    // in serial order
    std::vector<PhysicsStepListener*> listeners_;
    std::vector<Pair> touching_;  // sorted by (serialA, serialB)
    std::vector<Pair> scratch_;
    std::vector<Pair> exits_;   // pairs that stopped touching in this step
    std::vector<Pair> enters_;  // pairs that started touching in this step
    // The colliders with a Bullet object of their own, in serial order, beside the object they
    // follow: the pose check of every step walks this instead of every collider.
    struct Watched {
        const Object* object = nullptr;
        Collider* collider = nullptr;
        uint64_t version = 0;
    };
    std::vector<Watched> watched_;
    bool watchedStale_ = false;
    // Moved since the last step, bounding boxes not yet updated: rays refresh the ones they can
    // hit, the step all of them.
    std::vector<btCollisionObject*> staleAabbs_;
    uint32_t nextSerial_ = 1;
    bool structureDirty_ = false;
    int64_t steps_ = 0;
    bool stepping_ = false;
};

}  // namespace platform
