/*
 * Turns the frame's pointer state into hooks on one remembered object. A press picks the object by
 * ray, and later drags and the release go to it without another cast. Screens are routed first,
 * because the press test depends on whether they consumed the pointer.
 */
#include "platform/pointer/PointerSystem.h"

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CameraMath.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/ScreenSystem.h"

namespace hr {

namespace {
constexpr float kReach = 1000.0f;
}  // namespace

void PointerSystem::send(void (*hook)(Behaviour&)) {
    SceneObject* o = pressed_.get();
    if (!o) return;
    for (const auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) hook(*b);
}

void PointerSystem::frame(float) {
    Input* input = scene_.services().input;
    if (!input) return;
    // The screens decide first whether the pointer is theirs this frame.
    if (auto* screens = scene_.findSystem<ScreenSystem>()) screens->route();

    // The frame of an accepted press sends pointerDown but no pointerDrag.
    if (input->pointerPressed() && !input->pointerConsumed()) {
        pressed_ = {};
        Camera* camera = activeCamera(scene_);
        PhysicsWorld* physics = scene_.findSystem<PhysicsWorld>();
        if (camera && physics) {
            Ray ray = screenToWorldRay(*camera, input->pointerPosition());
            if (auto hit = physics->raycast(ray.origin, ray.direction, kReach)) {
                pressed_ = hit->object;
                send([](Behaviour& b) { b.pointerDown(); });
            }
        }
    } else if (input->pointerHeld()) {
        send([](Behaviour& b) { b.pointerDrag(); });
    }
    // Tested separately from the press, so a press and release within one frame still give
    // pointerDown and then pointerUp.
    if (input->pointerReleased()) {
        send([](Behaviour& b) { b.pointerUp(); });
        pressed_ = {};
    }
}

}  // namespace hr
