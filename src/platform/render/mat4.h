#pragma once

#include <array>

#include "platform/core/math.h"

namespace platform {

// A 4×4 matrix in column-major order (m[column * 4 + row]), as OpenGL takes it. Points are
// columns: a matrix applies to a point on its right.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scale(Vec3 s);
    // Scale first, then rotation, then translation: the local-to-parent matrix of a transform.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Left-handed view space (z forward) to clip space with depth from -1 (near) to 1 (far).
    static Mat4 perspective(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane);

    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    // The inverse of a matrix made of rotation and translation only (a camera's pose).
    Mat4 rigidInverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace platform
