// A 4 x 4 matrix for the renderer, column-major as the GPU reads it (m[column * 4 + row]).
#pragma once

#include "platform/core/Math.h"

namespace hr {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    static Mat4 perspective(float fovYRadians, float aspect, float nearClip, float farClip);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);
    // The view of an eye at `position` turned by `rotation`: it looks along the rotation's +z
    // with +y up, mapped to a view space that looks down -z.
    static Mat4 view(Vec3 position, Quat rotation);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend Vec4 operator*(const Mat4& a, Vec4 v);
    Vec3 transformPoint(Vec3 p) const;  // w = 1, no divide
    Vec3 projectPoint(Vec3 p) const;    // w = 1, divided by the resulting w
    Mat4 inverse() const;               // identity when the matrix is singular
};

}  // namespace hr
