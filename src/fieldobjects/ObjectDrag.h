// An object the player can pick up with finger or mouse: it follows the pointer at its own
// depth before the camera, and when let go it lies on the last object of its own tag it came
// over, or goes back to where it stood at the start. Matching is by tag alone.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class ObjectDrag final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ObjectDrag";

private:
    Vec3 mOffset;
    float mZCoord = 0;

public:
    bool itsdragging = false;

private:
    Vec3 initialposition;
    Vec3 destinationpos;
    bool SameTag = false;

public:
    static void describe(Fields<ObjectDrag>& f) { f.add("itsdragging", &ObjectDrag::itsdragging); }

    void start() override;
    void pointerDown() override;
    void pointerDrag() override;
    void pointerUp() override;
    void triggerEnter(Collider& other) override;
    void triggerExit(Collider& other) override;

    // The pointer's screen point at depth mZCoord, in the world, through the main camera.
    Vec3 GetMouseAsWorldPoint() const;

private:
    // The depth of a world point in the main camera's screen space.
    float screenDepth(Vec3 world) const;
};

}  // namespace hr
