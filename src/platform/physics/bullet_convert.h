#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/math.h"

// Conversions between the game's math types and Bullet's. The game's axes and quaternions map
// onto Bullet's number for number: Bullet's formulas do not depend on the handedness of the axes.
namespace platform::bullet {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform transform(Quat rotation, Vec3 position) {
    return btTransform(toBt(rotation), toBt(position));
}

inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A length for a shape: finite, at least 1 mm.
inline float safeLength(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), 0.001f) : 0.001f;
}
inline Vec3 safeScale(Vec3 s) {
    return {safeLength(s.x), safeLength(s.y), safeLength(s.z)};
}

}  // namespace platform::bullet
