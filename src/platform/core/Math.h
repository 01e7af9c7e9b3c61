// Small vector, quaternion and colour types shared by the engine layer and the game.
#pragma once

#include <cmath>

namespace hr {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// A length, or a squared length, below this is none: there is no direction to normalise to.
constexpr float kZeroLength = 1e-12f;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    // s must not be zero for a finite result; normalized tests the length before dividing.
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    // Compares floats exactly, so values that differ only by rounding are unequal.
    friend bool operator==(Vec3 a, Vec3 b) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > kZeroLength ? *this / l : Vec3{};
    }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: x cross y is z, and y cross x is -z. Parallel vectors give zero.
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 scaleComponents(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 4 at 1.5 gives 5. slerp does
// clamp.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    // The axis may have any nonzero length. Half the angle goes in, so 90 degrees about y gives
    // about {0, 0.7071, 0, 0.7071}.
    static Quat axisAngle(Vec3 axis, float radians) {
        Vec3 n = axis.normalized();
        float s = std::sin(radians * 0.5f);
        return {n.x * s, n.y * s, n.z * s, std::cos(radians * 0.5f)};
    }
    // Euler angles in degrees about x, y and z, applied z first, then x, then y.
    static Quat euler(Vec3 degrees);
    // Each angle is from 0 up to 360, and the triple may differ from the one given to euler while
    // meaning the same rotation: {100, 0, 0} comes back as {80, 180, 180}.
    Vec3 toEuler() const;

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * q.w + cross(u, t);
    }
    friend bool operator==(Quat a, Quat b) = default;
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > kZeroLength ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
};

// For unit quaternions this is the cosine of half the angle between the rotations, up to sign;
// negating either one flips the sign, which slerp and angleBetween allow for.
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quat slerp(Quat a, Quat b, float t);
// Rotation that looks along forward with the given up direction (z forward, y up).
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace hr
