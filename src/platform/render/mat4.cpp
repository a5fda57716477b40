/*
 * Builds and combines the matrices that place objects and project the view. Each builder starts
 * from the identity and writes just the cells that differ, so the cells it skips matter as well.
 */
#include "platform/render/mat4.h"

#include <cmath>

namespace platform {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    Mat4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Holds for a unit quaternion only. A quarter turn about y has y = w = √½, so the third column
    // becomes (1, 0, 0): forward turns to +x.
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    // Scaling the columns gives the same result as rotation(q) * scale(s) without a full product.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::perspective(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane) {
    Mat4 r;
    // The clamp keeps the tangent finite and above zero; the fallbacks below likewise prevent a
    // division by zero or a far plane at or before the near one.
    float f = 1.0f / std::tan(math::clamp(fieldOfViewDeg, 1.0f, 179.0f) * kDegToRad * 0.5f);
    float a = aspect > 1e-6f ? aspect : 1.0f;
    float n = nearPlane > 1e-6f ? nearPlane : 1e-6f;
    float fa = farPlane > n ? farPlane : n + 1e-3f;
    r.at(0, 0) = f / a;
    r.at(1, 1) = f;
    // With w set to z, a point at z = n gets depth -n / n = -1 and one at z = fa gets fa / fa = 1.
    r.at(2, 2) = (fa + n) / (fa - n);
    r.at(2, 3) = -2 * fa * n / (fa - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::rigidInverse() const {
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r.at(row, col) = at(col, row);
        }
    }
    Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // The transpose undoes the rotation, so the translation must be turned by it as well as
    // negated: R⁻¹(p - t) = R⁻¹p - R⁻¹t. Any scale in the matrix would make this wrong.
    Vec3 inv = -r.transformDirection(t);
    r.at(0, 3) = inv.x;
    r.at(1, 3) = inv.y;
    r.at(2, 3) = inv.z;
    return r;
}

// The right-hand matrix applies first: (a * b) on a point equals a on the result of b.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += a.at(row, k) * b.at(k, col);
            }
            r.at(row, col) = s;
        }
    }
    return r;
}

}  // namespace platform
