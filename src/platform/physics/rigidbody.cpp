/*
 * Adds up the pushes and turns that code gives a body, in separate sums for steady forces,
 * impulses and direct velocity changes, and joins or leaves the physics world as the component is
 * enabled or disabled. Calls accumulate, and none of them changes `velocity` or `angularVelocity`
 * itself.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) {
        physics_->removeBody(*this);
    }
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(world()).addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_) {
        physics_->removeBody(*this);
    }
}

float Rigidbody::safeMass() const {
    // Without the fallback a mass of 0 would turn an acceleration into no force at all, and a NaN
    // mass would poison the sums.
    return std::isfinite(mass) && mass > 0 ? mass : 1.0f;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // A NaN or infinity would stay in the sum and spoil later pushes too, so the whole call is
    // dropped.
    if (!bullet::finite(force)) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Mass turns acceleration into force: 3 m/s² on 2 kg adds 6 N.
            force_ += force * safeMass();
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!bullet::finite(force) || !bullet::finite(worldPoint)) {
        return;
    }
    // The lever arm starts at the mass centre, so a push straight through that centre adds no
    // turn.
    Vec3 arm = worldPoint - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            torque_ += cross(arm, force);
            break;
        case ForceMode::Acceleration:
            force_ += force * safeMass();
            torque_ += cross(arm, force * safeMass());
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            angularImpulse_ += cross(arm, force);
            break;
        case ForceMode::VelocityChange:
            impulse_ += force * safeMass();
            angularImpulse_ += cross(arm, force * safeMass());
            break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!bullet::finite(torque)) {
        return;
    }
    float dt = world().time().fixedDeltaTime;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Integrated here over one fixed step, with no need of the body's inertia: 10 rad/s²
            // at a step of 0.02 s adds 0.2 rad/s.
            angularVelocityChange_ += torque * dt;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return object().transformPoint(centerOfMass);
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    return velocity + cross(angularVelocity, worldPoint - worldCenterOfMass());
}

}  // namespace platform
