// The camera component: device-free state that the renderer, the pointer and the tweens share.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    float fieldOfView = 60;  // vertical, degrees, at the portrait picture's shape (kViewAspect)
    float nearClip = 0.3f;
    float farClip = 500;
    Color background{0.55f, 0.75f, 0.95f, 1};  // the sky at the horizon, and the fog's colour
    Color zenith{0, 0, 0, 0};                  // the sky straight up; clear: as at the horizon
    Vec2 viewport{720, 1280};                  // pixels; the window keeps it current
    // The shape the field of view is chosen for. A taller view sees as wide and more above and
    // below; a wider one as high and more to the sides.
    static constexpr float kViewAspect = 720.0f / 1280.0f;
    // The object the camera is carried along with, if any: the picture moves the camera by as
    // much as it shows that object away from where it is (StepBlend.h). Set at run time.
    ObjectRef carriedBy;

    static void describe(Fields<Camera>& f) {
        f.add("fieldOfView", &Camera::fieldOfView)
            .add("nearClip", &Camera::nearClip)
            .add("farClip", &Camera::farClip)
            .add("background", &Camera::background)
            .add("zenith", &Camera::zenith);
    }

    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onDestroy() override;
};

// The camera a frame is drawn from and pointer rays are cast from: the first active and
// enabled camera of the scene, in the order cameras joined it; null when there is none.
Camera* activeCamera(const Scene& scene);

}  // namespace hr
