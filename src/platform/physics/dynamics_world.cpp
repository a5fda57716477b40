#include "platform/physics/dynamics_world.h"

namespace platform {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

DynamicsWorld::~DynamicsWorld() {
    // Removed while the pinned list's head still exists: Bullet's destructor would unlink them later.
    for (int i = m_collisionObjects.size() - 1; i >= 0; --i) {
        removeCollisionObject(m_collisionObjects[i]);
    }
}

void DynamicsWorld::updateAabbs() {
    // In the order of Bullet's own loop, so that moved entries find their new pairs in the same order.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        int state = o->getUserIndex2();
        if (state == kStaticPinned && !recomputeStatic_) {
            continue;
        }
        updateSingleAabb(o);
        if (state == kNotStatic) {
            continue;
        }
        if (recomputeStatic_) {
            o->setUserIndex2(kStaticMoved);  // the box was just set, as Bullet's step does
        } else {
            pin(*o);
        }
    }
}

void DynamicsWorld::pin(btCollisionObject& o) {
    auto* p = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    if (!p) {
        return;
    }
    // Out of the stage list that setting its box put it in (the broadphase's own unlinking)...
    if (p->links[0]) {
        p->links[0]->links[1] = p->links[1];
    } else {
        broadphase_.m_stageRoots[p->stage] = p->links[1];
    }
    if (p->links[1]) {
        p->links[1]->links[0] = p->links[0];
    }
    // ... and into the pinned list, right after its head.
    p->links[0] = &pinned_;
    p->links[1] = pinned_.links[1];
    if (p->links[1]) {
        p->links[1]->links[0] = p;
    }
    pinned_.links[1] = p;
    o.setUserIndex2(kStaticPinned);
}

}  // namespace platform
