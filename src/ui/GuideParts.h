// Small pieces the guidance behaviours share: where a world point lands on the 720 x 1280
// canvas, placing a widget at a canvas point, and the quick pop and shake of a counter.
#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Scene;
class SceneObject;

namespace guide {

// The canvas point (y up) a world point is drawn at by the scene's camera, with whether it is
// in front of the camera; empty without a camera.
struct CanvasPoint {
    Vec2 at;
    bool inFront;
};
std::optional<CanvasPoint> toCanvas(const Scene& scene, Vec3 world);

// Puts a widget's pivot at a canvas point, whatever its anchors were.
void placeWidget(SceneObject& widget, Vec2 canvasPoint);

// A counter's answer to a change: a quick pop of scale when it grows, a short shake when it
// shrinks. `step` eases the object back over time; it touches nothing once settled.
class Bounce {
public:
    void pop() { popAge_ = 0; }
    void shake() { shakeAge_ = 0; }
    // The scale factor and the sideways offset (canvas pixels) for this moment.
    void step(float dt);
    float scale() const;
    float offset() const;
    bool settled() const { return popAge_ >= kPop && shakeAge_ >= kShake; }

    static constexpr float kPop = 0.25f, kShake = 0.3f;

private:
    float popAge_ = kPop, shakeAge_ = kShake;
};

}  // namespace guide
}  // namespace hr
