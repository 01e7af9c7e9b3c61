/*
 * Checks a camera's fields and finds the camera in use. Cameras enter a per-scene list on attach
 * and leave it on destroy, and activeCamera scans only that list.
 */
#include "platform/scene/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/scene/FieldRanges.h"
#include "platform/scene/Scene.h"

namespace hr {

namespace {
// The scene's cameras, so that finding the active one each frame does not walk every object.
struct CameraList : SceneSystem {
    explicit CameraList(Scene&) {}
    std::vector<Camera*> cameras;
};
}  // namespace

FieldProblem Camera::validate(const ComponentRegistry&) const {
    // All three checks run, and the first problem in this order is returned. The lower bound of
    // farClip is the camera's own nearClip.
    for (FieldProblem p :
         {outOfRange("fieldOfView", fieldOfView, 1, 179), outOfRange("nearClip", nearClip, 0.001f, kMaxLength),
          outOfRange("farClip", farClip, nearClip, 1e6f)})
        if (p) return p;
    return {};
}

void Camera::onAttach() { scene().system<CameraList>().cameras.push_back(this); }

void Camera::onDestroy() {
    // std::erase keeps the order of the rest, which activeCamera relies on to pick the earliest.
    if (auto* list = scene().findSystem<CameraList>()) std::erase(list->cameras, this);
}

Camera* activeCamera(const Scene& scene) {
    const CameraList* list = scene.findSystem<CameraList>();
    if (!list) return nullptr;
    auto it =
        std::find_if(list->cameras.begin(), list->cameras.end(), [](Camera* c) { return c->isActiveAndEnabled(); });
    return it != list->cameras.end() ? *it : nullptr;
}

}  // namespace hr
