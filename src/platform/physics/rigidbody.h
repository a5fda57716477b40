#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

class btCollisionShape;
class btCompoundShape;
class btDefaultMotionState;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;

// How a force given to a Rigidbody is applied.
enum class ForceMode {
    Force,           // N (N·m for torques), over the next fixed step
    Acceleration,    // m/s² (rad/s²), over the next fixed step, whatever the mass
    Impulse,         // N·s (N·m·s), at once
    VelocityChange,  // m/s (rad/s), at once, whatever the mass
};

// Makes its object a moving body of the physics world: the solid colliders on it and below it form
// its shape. A dynamic body is moved by gravity, forces and contacts; a kinematic one follows its
// object's transform (set by code or animations) and pushes dynamic bodies out of its way.
// Moving the object by code moves the body at once and keeps its velocity; assign `velocity` to
// change that.
class Rigidbody final : public Behaviour {
public:
    float mass = 1;             // kg; values that are not positive and finite count as 1
    bool isKinematic = false;   // follows its transform instead of the simulation
    bool useGravity = true;     // falls under the world's gravity
    Vec3 velocity;              // m/s, world axes; read after each step, assign to set
    Vec3 angularVelocity;       // rad/s about world axes; read after each step, assign to set
    float drag = 0;             // linear damping, fraction of speed lost per second (0..1)
    float angularDrag = 0.05f;  // angular damping, fraction of spin lost per second (0..1)
    Vec3 centerOfMass;          // m: offset of the mass centre from the object, in its local axes

    Rigidbody();
    ~Rigidbody() override;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // World velocity of a point fixed to the body (m/s).
    Vec3 pointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;
    // True once the body exists in the physics world (after the first fixed step it took part in).
    bool simulated() const { return body_ != nullptr; }
    // The solid collider behind a child index of the body's shape (the first for a bad index).
    Collider* solidAt(int index) const;
    // The velocity a point fixed to the body had when the running step began (m/s).
    Vec3 stepStartVelocityAt(Vec3 worldPoint) const;

    static auto reflect() {
        return platform::Reflect<Rigidbody>("Rigidbody")
            .field("mass", &Rigidbody::mass)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("useGravity", &Rigidbody::useGravity)
            .field("velocity", &Rigidbody::velocity)
            .field("angularVelocity", &Rigidbody::angularVelocity)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("centerOfMass", &Rigidbody::centerOfMass);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    float safeMass() const;

    PhysicsWorld* physics_ = nullptr;
    uint32_t serial_ = 0;
    bool dirty_ = true;              // its shape or settings must be rebuilt before the next step
    std::vector<Collider*> solids_;  // compound children, in registration order
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // the shape of a body without solid colliders
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    bool builtKinematic_ = false;  // the settings the Bullet body was made with
    bool builtGravity_ = true;
    float builtMass_ = 0;
    Vec3 builtCenterOfMass_;
    float builtDrag_ = 0;
    float builtAngularDrag_ = 0;
    Vec3 scaledCom_;
    uint64_t syncedVersion_ = 0;
    Vec3 writtenVelocity_;
    Vec3 writtenAngularVelocity_;
    Vec3 startVelocity_;  // at the start of the running step, for impact speeds
    Vec3 startAngularVelocity_;
    Vec3 startCom_;
    Vec3 force_;
    Vec3 torque_;
    Vec3 impulse_;
    Vec3 angularImpulse_;
    Vec3 velocityChange_;
    Vec3 angularVelocityChange_;
};

}  // namespace platform
