// Pointer events over colliders: a press that no button or joystick took is cast as a ray from
// the camera the frame is drawn from (activeCamera) through the pointer; the first collider
// hit gets pointerDown on its object's behaviours, pointerDrag every frame while the pointer
// is held, and pointerUp when it is let go (on the same object, wherever the pointer is by
// then).
#pragma once

#include "platform/scene/Handle.h"
#include "platform/scene/SceneSystem.h"

namespace hr {

class Scene;

class PointerSystem : public SceneSystem {
public:
    explicit PointerSystem(Scene& scene) : scene_(scene) {}

    void frame(float dt) override;

    // The object being pressed, empty when none (or when it was destroyed).
    ObjectRef pressed() const { return pressed_; }

private:
    void send(void (*hook)(class Behaviour&));

    Scene& scene_;
    ObjectRef pressed_;
};

}  // namespace hr
