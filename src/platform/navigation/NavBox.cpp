/*
 * Registers the box with the scene's NavWorld on attach, reports liveness changes as shape changes
 * and unregisters it on destruction.
 */
#include "platform/navigation/NavBox.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace hr {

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
