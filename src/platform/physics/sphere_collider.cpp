/*
 * Makes a Bullet sphere, which has one radius, so the largest scale axis counts: (1, 3, 2)
 * multiplies by 3.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/physics/bullet_convert.h"

namespace platform {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(bullet::safeLength(radius) * s);
}

}  // namespace platform
