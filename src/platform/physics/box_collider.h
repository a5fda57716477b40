#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A box, centred on the object plus `center`, along its local axes.
class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};  // m: full edge lengths along local x, y, z (before the object's scale)

    static auto reflect() {
        return platform::Reflect<BoxCollider>("BoxCollider")
            .base<Collider>()
            .field("size", &BoxCollider::size);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
};

}  // namespace platform
