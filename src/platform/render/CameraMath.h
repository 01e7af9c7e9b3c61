// Conversions between the world and the screen for a camera. Screen points are in pixels of
// Camera::viewport with the origin at the bottom-left corner and y up, the same space as the
// pointer in Input and the widgets' canvas.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"

namespace hr {

class Camera;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

// From the camera object's world position and rotation (scale plays no part).
Mat4 viewMatrix(const Camera& camera);
Mat4 projectionMatrix(const Camera& camera);
// Half the view's height over the distance, at the viewport's shape (Camera::kViewAspect).
float viewHalfHeight(const Camera& camera);

// x, y: screen pixels; z: distance in front of the camera along its view axis (negative
// behind it, where x and y mean nothing).
Vec3 worldToScreenPoint(const Camera& camera, Vec3 world);
Vec2 worldToScreen(const Camera& camera, Vec3 world);
// The ray from the near plane through a screen point, away from the camera.
Ray screenToWorldRay(const Camera& camera, Vec2 screen);
// The point at `depth` in front of the camera (along its view axis) under a screen point.
Vec3 screenToWorldPoint(const Camera& camera, Vec2 screen, float depth);

}  // namespace hr
