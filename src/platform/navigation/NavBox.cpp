/*
 * Registers a box with the scene's NavWorld while attached, and tells the world when its live
 * state changes.
 */
#include "platform/navigation/NavBox.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/FieldRanges.h"
#include "platform/scene/Scene.h"

namespace hr {

FieldProblem NavBox::validate(const ComponentRegistry&) const {
    // The center is checked first, so it hides a bad size.
    if (FieldProblem p = outOfRange("center", center, -kMaxLength, kMaxLength)) return p;
    return outOfRange("size", size, 0, kMaxLength);
}

void NavBox::onAttach() {
    world_ = &scene().system<NavWorld>();
    world_->addBox(*this);
}

void NavBox::onLiveChanged(bool) {
    if (world_) world_->shapeChanged();
}

void NavBox::onDestroy() {
    if (world_) world_->removeBox(*this);
    world_ = nullptr;
}

}  // namespace hr
