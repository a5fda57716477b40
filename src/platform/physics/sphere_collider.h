#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A sphere around the object plus `center`; the largest axis of the object's scale sizes it.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // m (before the object's scale)

    static auto reflect() {
        return platform::Reflect<SphereCollider>("SphereCollider")
            .base<Collider>()
            .field("radius", &SphereCollider::radius);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
};

}  // namespace platform
