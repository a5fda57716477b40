#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Vectors, rotations and the float helpers the game relies on. Axes: y up, z forward, x right
// (left-handed). Euler angles are in degrees and applied about z, then x, then y.
namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color x, Color y) = default;
};

// A unit quaternion rotation.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    friend bool operator==(Quat a, Quat b) = default;

    static Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // Rotation by z degrees about z, then x about x, then y about y.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    // The rotation that turns +z to `forward` with +y as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = kUp);
    static Quat slerp(Quat a, Quat b, float t);

    // Euler angles in degrees, each in [0, 360), the inverse of euler().
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
};

float angleBetween(Quat a, Quat b);  // degrees

// The float helpers, with the game engine's semantics.
namespace math {

inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
// A value from a scene file, or `fallback` when it is not a finite number.
inline float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
// Linear interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
// The shortest signed difference from `current` to `target`, in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Interpolates angles in degrees the shorter way round; t clamped to [0, 1].
float lerpAngle(float a, float b, float t);
// Moves `current` towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// True when a and b differ by less than a small margin relative to their size.
bool approximately(float a, float b);
// Rounds to the nearest integer; halves go to the even neighbour (2.5 → 2, 3.5 → 4).
float roundHalfEven(float v);
// Float to int with the value clamped to the int range first (NaN gives 0).
int32_t clampToInt(double v);
int32_t roundToInt(float v);   // roundHalfEven, then clampToInt
int32_t truncToInt(double v);  // toward zero, clamped
// Integer arithmetic that saturates at the 32-bit limits instead of overflowing.
int32_t saturatingAdd(int32_t a, int32_t b);
int32_t saturatingSub(int32_t a, int32_t b);
int32_t saturatingMul(int32_t a, int32_t b);
float smoothStep(float from, float to, float t);

}  // namespace math
}  // namespace platform
