#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace platform {

// Bullet's world with one change: a static collider's bounding box is worked out when it is added
// or moved, not again in every step. Bullet's own step recomputes every box each step; for a static
// one that only puts its broadphase entry back among the entries seen this step, which keeps it
// from being moved to the tree of entries that stand still. Here such entries are kept out of those
// lists instead (see pin()), so the broadphase holds the same trees and finds the same pairs in the
// same order: a run is bit-identical to one with Bullet's step, only cheaper.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    // What the owner writes in a collision object's second user index.
    static constexpr int kNotStatic = -1;    // Bullet's default: the box follows every step
    static constexpr int kStaticMoved = 0;   // static, added or moved since its box was last set
    static constexpr int kStaticPinned = 1;  // static, box up to date and kept out of the stage lists

    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
    ~DynamicsWorld() override;
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    // Every step recomputes every box, as Bullet's own step does: for benchmarks and for tests that
    // compare the two.
    void setRecomputeStaticBounds(bool on) { recomputeStatic_ = on; }
    bool recomputeStaticBounds() const { return recomputeStatic_; }

    void updateAabbs() override;

private:
    void pin(btCollisionObject& o);

    btDbvtBroadphase& broadphase_;
    // The head of the list that pinned entries live in: removing an entry from it never touches the
    // broadphase's own list heads, since every pinned entry has a predecessor.
    btDbvtProxy pinned_{btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 0, 0};
    bool recomputeStatic_ = false;
};

}  // namespace platform
