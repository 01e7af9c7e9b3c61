/*
 * Projects world points to viewport pixels and casts pixels back into the world. Both directions
 * build on viewMatrix and projectionMatrix, so drawing with that same pair keeps picking aligned
 * with the picture. Nothing is cached; each call reads the camera's current state.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {
float aspectOf(const Camera& c) { return c.viewport.y > 0 ? c.viewport.x / c.viewport.y : 1.0f; }

// Maps pixels to -1..1: at width 720, x = 180 gives -0.5. The floor of 1 prevents division by
// zero.
Vec2 ndcOf(const Camera& c, Vec2 screen) {
    return {2 * screen.x / std::max(c.viewport.x, 1.0f) - 1, 2 * screen.y / std::max(c.viewport.y, 1.0f) - 1};
}
}  // namespace

Mat4 viewMatrix(const Camera& camera) {
    const SceneObject& o = camera.sceneObject();
    return Mat4::view(o.position(), o.rotation());
}

float viewHalfHeight(const Camera& camera) {
    float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
    float aspect = aspectOf(camera);
    // Below kViewAspect the height grows as the aspect shrinks, keeping the visible width constant
    // at tanHalf * kViewAspect.
    return aspect < Camera::kViewAspect ? tanHalf * Camera::kViewAspect / aspect : tanHalf;
}

Mat4 projectionMatrix(const Camera& camera) {
    float fov = 2 * std::atan(viewHalfHeight(camera));
    float nearClip = std::max(camera.nearClip, 1e-4f);
    // Keeps far beyond near, so the depth range cannot collapse to zero.
    float farClip = std::max(camera.farClip, nearClip * 1.001f);
    return Mat4::perspective(fov, aspectOf(camera), nearClip, farClip);
}

Vec3 worldToScreenPoint(const Camera& camera, Vec3 world) {
    Vec3 eye = viewMatrix(camera).transformPoint(world);
    Vec3 ndc = projectionMatrix(camera).projectPoint(eye);
    return {(ndc.x + 1) * 0.5f * camera.viewport.x, (ndc.y + 1) * 0.5f * camera.viewport.y, -eye.z};
}

Vec2 worldToScreen(const Camera& camera, Vec3 world) {
    Vec3 p = worldToScreenPoint(camera, world);
    return {p.x, p.y};
}

Ray screenToWorldRay(const Camera& camera, Vec2 screen) {
    Mat4 inv = (projectionMatrix(camera) * viewMatrix(camera)).inverse();
    Vec2 ndc = ndcOf(camera, screen);
    Vec3 nearPoint = inv.projectPoint({ndc.x, ndc.y, -1});
    Vec3 farPoint = inv.projectPoint({ndc.x, ndc.y, 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vec3 screenToWorldPoint(const Camera& camera, Vec2 screen, float depth) {
    Ray ray = screenToWorldRay(camera, screen);
    Vec3 forward = camera.sceneObject().forward();
    float along = dot(ray.direction, forward);
    float nearDepth = dot(ray.origin - camera.sceneObject().position(), forward);
    if (along < 1e-6f) return ray.origin;
    // Depth runs along the view axis but the ray is slanted, hence the division: depth 10,
    // nearDepth 1 and along 0.5 give distance 18.
    return ray.at((depth - nearDepth) / along);
}

}  // namespace hr
