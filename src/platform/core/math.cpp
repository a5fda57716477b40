/*
 * Implements the quaternion rotations and the scalar helpers for angles, stepping, rounding and
 * integer limits. Rotations are built from half angles and combined by the product, where the
 * right-hand factor acts first; euler and eulerAngles rely on that same order. Rotating a vector
 * and inverting by conjugate expect unit quaternions, which is why results that may drift are
 * normalised. The functions keep no state.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace platform {

// A quaternion holds the half angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // Applied about z first, then x, then y: q = qy * qx * qz.
    return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by, so the identity is returned instead of infinities or NaN.
    if (l < 1e-12f) {
        return {};
    }
    return {x / l, y / l, z / l, w / l};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * inverse(q) for a unit q, worked out with two cross products instead of two full
// quaternion products.
Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

namespace {

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would fall
    // outside [0, 360).
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Vec3 Quat::eulerAngles() const {
    // Rotation matrix of q = qy * qx * qz; read x from its m12 element, then y and z.
    Quat q = normalized();
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // row 1, column 2
    // Element m12 is -sin(x). Rounding can push it slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey;
    float ez;
    // Away from the poles cos(x) is positive and scales both arguments of each atan2 alike, so it
    // cancels out. The limit of 0.9999 lies about 0.8 degrees from straight up or down.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the yaw into y.
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // At x = 90 only the difference y - z shows in the matrix: euler(90, 50, 20) reads back as
        // (90, 30, 0), which is the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) {
        return {};
    }
    Vec3 r = cross(up, f).normalized();
    // Forward is parallel to up, so no right axis follows from them. World forward stands in for
    // up, and when that is parallel too, world right is taken directly.
    if (r.lengthSquared() < 1e-12f) {
        r = cross(kForward, f).normalized();
        if (r.lengthSquared() < 1e-12f) {
            r = kRight;
        }
    }
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch first finds a component that is large enough to divide by: s is four times that
    // component. With a positive trace w is above 0.5; otherwise the largest diagonal element
    // picks x, y or z.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = math::clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) nears zero and the weights below lose precision, so a
    // normalised straight blend is used.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and the min below keeps acos from a NaN when
    // rounding gives more than 1.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

namespace math {

// From 350 to 10 the raw difference is -340, which becomes 20. Exactly -180 turns into 180, so
// half a turn has one sign.
float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) {
        // Returns the target as given, so the value may jump by whole turns here. Until then it
        // runs on from current: 350 towards 10 by 5 gives 355.
        return target;
    }
    return moveTowards(current, current + d, maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float l = d.length();
    if (l <= maxDelta || l == 0.0f) {
        return target;
    }
    return current + d / l * maxDelta;
}

bool approximately(float a, float b) {
    // The relative margin is 0.001 at 1000. Near zero it would vanish, so a floor of eight
    // epsilons takes over.
    float m =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
    return std::fabs(b - a) < m;
}

float roundHalfEven(float v) {
    // Follows the current floating-point rounding mode, which is to nearest even by default.
    return std::nearbyint(v);
}

int32_t clampToInt(double v) {
    // Tested first because NaN fails both comparisons below, and casting it or an out-of-range
    // value to int is undefined.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

int32_t roundToInt(float v) {
    return clampToInt(roundHalfEven(v));
}
int32_t truncToInt(double v) {
    return clampToInt(std::trunc(v));
}

int32_t saturatingAdd(int32_t a, int32_t b) {
    // The 64-bit sum cannot overflow: the int32 maximum plus 1 is held exactly and then clamped
    // back to the maximum. The same holds for the difference and the product.
    int64_t r = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}
int32_t saturatingSub(int32_t a, int32_t b) {
    int64_t r = int64_t{a} - int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}
int32_t saturatingMul(int32_t a, int32_t b) {
    int64_t r = int64_t{a} * int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // An S-curve with zero slope at both ends: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace math
}  // namespace platform
