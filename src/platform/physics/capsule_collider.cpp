/*
 * Turns a capsule collider's radius, height and axis into a Bullet shape with the object's scale
 * applied.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/physics/bullet_convert.h"

namespace platform {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) {
    float along = 0;
    float across = 0;
    switch (direction) {
        case Axis::X:
            along = scale.x;
            across = std::max(scale.y, scale.z);
            break;
        case Axis::Y:
            along = scale.y;
            across = std::max(scale.x, scale.z);
            break;
        case Axis::Z:
            along = scale.z;
            across = std::max(scale.x, scale.y);
            break;
    }
    // The larger cross scale serves both directions, as the section must stay round: along Y with
    // radius 0.5, height 2 and scale (1, 3, 2), r is 1 and straight is 6 - 2 = 4.
    float r = bullet::safeLength(radius) * across;
    // The straight part between the two round ends; a height below two radii leaves a sphere.
    float straight = std::max(0.0f, bullet::safeLength(height) * along - 2 * r);
    switch (direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Axis::Y:
            break;
    }
    // Bullet's plain capsule lies along Y.
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace platform
