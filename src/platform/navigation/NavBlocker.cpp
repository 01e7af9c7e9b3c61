/*
 * Ties a blocker to the scene's NavWorld: attaching registers it, a change of liveness only
 * reports a changed shape, and destruction unregisters it and clears the pointer.
 */
#include "platform/navigation/NavBlocker.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace hr {

void NavBlocker::describe(Fields<NavBlocker>& f) { f.add("center", &NavBlocker::center).add("size", &NavBlocker::size); }

void NavBlocker::onAttach() {
    world_ = &scene().system<NavWorld>();
    world_->addBlocker(*this);
}

void NavBlocker::onLiveChanged(bool) {
    if (world_) world_->shapeChanged();
}

void NavBlocker::onDestroy() {
    if (world_) world_->removeBlocker(*this);
    world_ = nullptr;
}

}  // namespace hr
