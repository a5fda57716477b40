#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A capsule (a cylinder with round ends) along one local axis of the object.
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    float radius = 0.5f;       // m (before the object's scale)
    float height = 2;          // m: full length including both round ends
    Axis direction = Axis::Y;  // the local axis the capsule lies along

    friend auto reflectEnum(Axis) {
        return platform::Enum<Axis>("CapsuleAxis")
            .value("X", Axis::X)
            .value("Y", Axis::Y)
            .value("Z", Axis::Z);
    }
    static auto reflect() {
        return platform::Reflect<CapsuleCollider>("CapsuleCollider")
            .base<Collider>()
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
};

}  // namespace platform
