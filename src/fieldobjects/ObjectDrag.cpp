/*
 * Drags the object at its own screen depth and settles it on release. pointerDown fixes the offset
 * that pointerDrag adds, and the trigger callbacks keep SameTag and destinationpos, from which
 * pointerUp chooses the resting place.
 */
#include "fieldobjects/ObjectDrag.h"

#include "levelflow/GameState.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraMath.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

namespace hr {

namespace {

const Camera* mainCamera(const Scene& scene) {
    SceneObject* o = scene.findWithTag(tags::MainCamera);
    return o ? o->getComponent<Camera>() : nullptr;
}

}  // namespace

void ObjectDrag::start() { initialposition = sceneObject().position(); }

float ObjectDrag::screenDepth(Vec3 world) const {
    const Camera* camera = mainCamera(scene());
    return camera ? worldToScreenPoint(*camera, world).z : 0;
}

Vec3 ObjectDrag::GetMouseAsWorldPoint() const {
    const Camera* camera = mainCamera(scene());
    const Input* input = services().input;
    if (!camera || !input) return sceneObject().position();
    return screenToWorldPoint(*camera, input->pointerPosition(), mZCoord);
}

void ObjectDrag::pointerDown() {
    itsdragging = true;
    mZCoord = screenDepth(sceneObject().position());
    // Needs mZCoord set just above. With the object at x 3 and the pointer's point at x 2.5, the
    // offset of 0.5 keeps the object from jumping to the pointer.
    mOffset = sceneObject().position() - GetMouseAsWorldPoint();
}

void ObjectDrag::pointerDrag() {
    mZCoord = screenDepth(sceneObject().position());
    sceneObject().setPosition(GetMouseAsWorldPoint() + mOffset);
}

void ObjectDrag::pointerUp() {
    itsdragging = false;
    sceneObject().setPosition(SameTag ? destinationpos : initialposition);
}

void ObjectDrag::triggerEnter(Collider& other) {
    if (other.sceneObject().tag() != sceneObject().tag()) return;
    // Copied on entry, so a target that moves afterwards is not followed.
    destinationpos = other.sceneObject().position();
    SameTag = true;
}

void ObjectDrag::triggerExit(Collider& other) {
    if (other.sceneObject().tag() == sceneObject().tag()) SameTag = false;
}

}  // namespace hr
