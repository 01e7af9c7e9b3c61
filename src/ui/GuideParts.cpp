/*
 * Converts between the world, the camera's viewport and the canvas, and keeps the two clocks
 * behind a counter's pop and shake. Bounce stores only ages: a trigger zeroes one, step advances
 * both, and scale and offset compute their values from them.
 */
#include "ui/GuideParts.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CameraMath.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"

namespace hr::guide {

std::optional<CanvasPoint> toCanvas(const Scene& scene, Vec3 world) {
    const Camera* camera = activeCamera(scene);
    if (!camera || camera->viewport.x <= 0 || camera->viewport.y <= 0) return std::nullopt;
    const Vec3 p = worldToScreenPoint(*camera, world);
    const Vec2 canvas = scene.services().screen.size;
    // Each axis is rescaled on its own: x 540 in a viewport 1080 wide becomes 360 on a canvas 720
    // wide.
    const Vec2 at{p.x * canvas.x / camera->viewport.x, p.y * canvas.y / camera->viewport.y};
    return CanvasPoint{at, p.z > 0};
}

void placeWidget(SceneObject& widget, Vec2 canvasPoint) {
    if (Widget* w = widget.getComponent<Widget>()) {
        w->anchorMin = w->anchorMax = {0, 0};
        // A root widget anchors to the screen's safe area, not its corner.
        const SceneObject* parent = widget.parent();
        const bool root = !parent || !parent->getComponent<Widget>();
        w->anchoredPosition = canvasPoint - (root ? widget.scene().services().screen.safeMin : Vec2{});
    }
}

void Bounce::step(float dt) {
    // Capped at kPop, or the squared remainder in scale would grow again after the pop.
    popAge_ = std::min(kPop, popAge_ + dt);
    shakeAge_ = std::min(kShake, shakeAge_ + dt);
}

float Bounce::scale() const {
    // Up to 1.25 at once, back to 1 with an ease-out.
    const float left = 1 - popAge_ / kPop;
    return 1 + 0.25f * left * left;
}

float Bounce::offset() const {
    const float left = 1 - shakeAge_ / kShake;
    return 9 * left * std::sin(shakeAge_ * 60);
}

}  // namespace hr::guide
