/*
 * Works out whether a component is live and reports each change to the scene and the component.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"

namespace hr {

Services& Component::services() const { return scene_->services(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    updateLive();
}

void Component::updateLive() {
    bool now = enabled_ && owner_->activeInHierarchy() && !owner_->isTemplate();
    if (now == live_) return;
    // Stored before the notices go out, so whoever they reach already reads the new state through
    // isActiveAndEnabled.
    live_ = now;
    if (auto* b = dynamic_cast<Behaviour*>(this)) owner_->scene().behaviourLiveChanged(*b);
    if (attached_) onLiveChanged(now);
}

SequenceScheduler& schedulerOf(const Behaviour& b) { return b.scene().sequences(); }
ObjectRef ownerOf(const Behaviour& b) { return b.sceneObject().ref(); }

}  // namespace hr
