/*
 * Keeps the placement of each physics-driven object before and after its last fixed step, and
 * mixes the two by fraction_ for drawing. A step runs beginStep, then stepped for each body;
 * setFraction follows once the frame's steps are done, and the picture then reads the blend.
 */
#include "platform/scene/StepBlend.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace hr {

void StepBlend::beginStep() {
    // Entries the last step did not refresh are dropped here, as are those whose object is gone.
    std::erase_if(entries_, [](const Entry& e) { return !e.object || !e.fresh; });
    for (Entry& e : entries_) {
        // Moved since the last step (by code or a tween): the blend starts where it is now.
        e.fromPosition = e.object->position();
        e.fromRotation = e.object->rotation();
        e.fresh = false;
    }
}

void StepBlend::setFraction(float f) { fraction_ = std::clamp(f, 0.0f, 1.0f); }

void StepBlend::stepped(SceneObject& object) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.object == object.ref(); });
    if (it == entries_.end()) {
        // New to the blend: it starts where the step left it.
        entries_.push_back({object.ref(), object.position(), object.position(), object.rotation(), object.rotation()});
        it = entries_.end() - 1;
    }
    it->toPosition = object.position();
    it->toRotation = object.rotation();
    it->stamp = object.placementStamp();
    it->fresh = true;
}

bool StepBlend::shownEntry(const Entry& e, Vec3& position, Quat& rotation) const {
    const SceneObject* o = e.object.get();
    // A different stamp means something moved the object or an ancestor after the step.
    if (!o || !e.fresh || o->placementStamp() != e.stamp) return false;
    // From x 2 to x 4, a fraction of 0.25 shows 2.5.
    position = lerp(e.fromPosition, e.toPosition, fraction_);
    rotation = slerp(e.fromRotation, e.toRotation, fraction_);
    return true;
}

bool StepBlend::shown(const SceneObject& object, Vec3& position, Quat& rotation) const {
    for (const Entry& e : entries_)
        if (e.object == object.ref()) return shownEntry(e, position, rotation);
    return false;
}

}  // namespace hr
