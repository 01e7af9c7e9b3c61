// Where the picture shows the objects the physics moves: between their placements after the
// last two fixed steps, by the share of a step the frame has reached since the last one. So
// steady driving moves as far on screen every frame, whatever the frame rate. It is the
// picture's alone: nothing that steps the game reads it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

class StepBlend {
public:
    // Engine side: before a step's hooks every object stepped last time keeps where it is as
    // the start of the blend; after the frame's steps, how far into the next step it is.
    void beginStep();
    void setFraction(float f);
    float fraction() const { return fraction_; }
    // Physics side: a body's object after the simulation has placed it in this step.
    void stepped(SceneObject& object);

    // Picture side: the placement to show for the object, when a step placed it last and
    // nothing has moved it since (a tween, a jump by code); otherwise false.
    bool shown(const SceneObject& object, Vec3& position, Quat& rotation) const;
    // The objects a step placed, for the picture to carry their children along.
    struct Entry {
        ObjectRef object;
        Vec3 fromPosition, toPosition;
        Quat fromRotation, toRotation;
        uint64_t stamp = 0;  // the object's placement stamp right after the step
        bool fresh = false;  // placed by the last step
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    bool shownEntry(const Entry& e, Vec3& position, Quat& rotation) const;

    std::vector<Entry> entries_;
    float fraction_ = 1;
};

}  // namespace hr
