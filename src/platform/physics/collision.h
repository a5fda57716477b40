#pragma once

#include "platform/core/math.h"

namespace platform {

class Collider;

// The start of a contact between two solid colliders, as the collider of each side receives it.
struct Collision {
    Collider* other = nullptr;  // the collider of the other object
    float relativeSpeed = 0;    // m/s: speed of the two surfaces towards each other at the first contact
    Vec3 point;                 // world position of the contact
    Vec3 normal;                // unit contact normal, pointing from the other collider towards this one
    float normalSpeed = 0;      // m/s of the relative speed along the normal: what a knock really is (a
                                // graze slides along the surface and has little of it)
};

// The nearest hit of a ray.
struct RaycastHit {
    Collider* collider = nullptr;  // what the ray hit
    Vec3 point;                    // world position of the hit
    Vec3 normal;                   // unit surface normal at the hit
    float distance = 0;            // m from the ray's origin
};

}  // namespace platform
