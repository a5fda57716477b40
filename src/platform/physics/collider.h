#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// The base of every collision shape on an object. A collider below a Rigidbody (on its object or a
// child) is part of that body; any other collider is static. A trigger only reports what enters
// and leaves it and is never pushed. The shape is read when the collider is enabled: disable and
// enable it again after changing its size.
class Collider : public Behaviour {
public:
    bool isTrigger = false;  // reports enter/exit instead of colliding
    Vec3 center;             // m: offset of the shape from the object, in its local axes
    float friction = 0.6f;   // Coulomb coefficient; two surfaces multiply theirs
    float bounciness = 0;    // restitution 0..1; two surfaces multiply theirs

    Collider();
    ~Collider() override;

    // The body this collider belongs to, or null for a static one (valid once physics has run).
    Rigidbody* attachedRigidbody() const { return owner_; }

    static auto reflect() {
        return platform::Reflect<Collider>("Collider")
            .field("isTrigger", &Collider::isTrigger)
            .field("center", &Collider::center)
            .field("friction", &Collider::friction)
            .field("bounciness", &Collider::bounciness);
    }

protected:
    void onEnable() override;
    void onDisable() override;

    // A new shape for the object's world scale `scale`; null when the collider has nothing to collide.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;  // set while registered
    uint32_t serial_ = 0;              // registration order, for a stable callback order
    bool bound_ = false;               // its Bullet side reflects the current hierarchy
    Rigidbody* owner_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_;  // static colliders and triggers that follow a body
    uint64_t syncedVersion_ = 0;
};

}  // namespace platform
