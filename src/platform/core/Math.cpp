/*
 * Builds rotations from angles or directions, reads the angles back, and blends or compares
 * rotations. Building and reading Euler angles must use the same order of axes, or a round trip
 * would change the rotation. The quaternions q and -q are the same rotation, which both blending
 * and comparing allow for.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace hr {

Quat Quat::euler(Vec3 d) {
    Quat qx = axisAngle({1, 0, 0}, d.x * kDegToRad);
    Quat qy = axisAngle({0, 1, 0}, d.y * kDegToRad);
    Quat qz = axisAngle({0, 0, 1}, d.z * kDegToRad);
    return (qy * qx * qz).normalized();
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to 360 itself; this turns it into 0
    // and keeps results below 360.
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 Quat::toEuler() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 degrees either way, the y and z turns share one axis and only their
    // combination is known, so z is set to 0 and y takes it all.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float c = dot(a, b);
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // So close together, sin(theta) nears 0 and is a poor divisor; a normalised straight blend
    // does instead.
    if (c > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(c);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < kZeroLength) return {};
    Vec3 r = cross(up, f).normalized();
    // Forward along up leaves no sideways direction, so the x axis is taken.
    if (r.lengthSquared() < kZeroLength) r = {1, 0, 0};
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times the component found first, chosen to be well away from 0 as
    // the others are divided by s. Facing (0, 0, -1) gives the diagonal -1, 1, -1, so the y branch
    // runs with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float angleBetween(Quat a, Quat b) {
    // The min keeps a dot rounded above 1 from making acos return NaN. For a quarter turn from
    // identity the dot is about 0.707, acos gives 45 degrees, and doubling gives 90.
    float c = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(c) * kRadToDeg;
}

}  // namespace hr
