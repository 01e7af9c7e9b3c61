/*
 * Ties a walkable area to the scene's NavWorld: attaching registers it, a change of liveness
 * reports a changed shape, and destruction unregisters it and clears the pointer.
 */
#include "platform/navigation/NavGround.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace hr {

void NavGround::describe(Fields<NavGround>& f) { f.add("center", &NavGround::center).add("size", &NavGround::size); }

void NavGround::onAttach() {
    world_ = &scene().system<NavWorld>();
    world_->addGround(*this);
}

void NavGround::onLiveChanged(bool) {
    if (world_) world_->shapeChanged();
}

void NavGround::onDestroy() {
    if (world_) world_->removeGround(*this);
    world_ = nullptr;
}

}  // namespace hr
