#include "platform/physics/box_collider.h"

#include "platform/physics/bullet_convert.h"

namespace platform {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) {
    Vec3 half = Vec3::scale(bullet::safeScale(size), scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bullet::toBt(half));
    // Bullet keeps the margin inside the box; small boxes need a margin that fits in them.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

}  // namespace platform
