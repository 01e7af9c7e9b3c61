/*
 * Builds the renderer's transforms and combines, applies and inverts them. Vectors are columns, so
 * a product applies its right-hand matrix first: projection * view * model takes a model point to
 * clip space. Both projections expect the view space that view() produces and map depth to -1 at
 * the near plane and +1 at the far one.
 */
#include "platform/render/Mat4.h"

#include <cmath>

namespace hr {

// Each column is where a scaled axis lands after the turn, so no matrix products are needed. A
// zero scale leaves a zero column, which inverse() cannot undo.
Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    Vec3 x = q * Vec3{s.x, 0, 0};
    Vec3 y = q * Vec3{0, s.y, 0};
    Vec3 z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * 0.5f);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    // Puts -z into w, so the divide shrinks things with distance. A point at z = -n gets depth -n
    // over w = n, which is -1.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    // Clears the identity's 1, which would otherwise be added to w.
    r.m[15] = 0;
    return r;
}

// The last row stays (0, 0, 0, 1), so w is 1. With l = 0 and rt = 720, x = 720 gives 2 - 1 = 1.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Inverts the eye's placement directly: its axes become rows, the transpose of the rotation. This
// needs a unit quaternion.
Mat4 Mat4::view(Vec3 p, Quat q) {
    Vec3 r = q * Vec3{1, 0, 0}, u = q * Vec3{0, 1, 0}, f = q * Vec3{0, 0, 1};
    Mat4 v;
    v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -dot(r, p);
    v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -dot(u, p);
    // Negating forward makes its offset positive: an unturned eye at z = 2 puts a point at z = 7
    // at -7 + 2 = -5. Flipping one axis also reverses triangle winding.
    v.at(2, 0) = -f.x, v.at(2, 1) = -f.y, v.at(2, 2) = -f.z, v.at(2, 3) = dot(f, p);
    return v;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::projectPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Keeps the divisor off zero level with the eye. A negative w passes through, so points behind
    // a perspective eye come out mirrored.
    float w = std::fabs(r.w) > 1e-20f ? r.w : 1e-20f;
    return {r.x / w, r.y / w, r.z / w};
}

// Divides the transposed cofactors by the determinant, so it inverts projections as well as
// placements.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute: a uniform scale of 1e-11 has a determinant near 1e-33 and counts as
    // singular.
    if (std::fabs(det) < 1e-30f) return {};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace hr
