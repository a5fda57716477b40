/*
 * Keeps a collider registered with its world's physics while it is enabled; the destructor repeats
 * the removal for one freed while still registered.
 */
#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) {
        physics_->removeCollider(*this);
    }
}

void Collider::onEnable() {
    PhysicsWorld::of(world()).addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) {
        physics_->removeCollider(*this);
    }
}

}  // namespace platform
