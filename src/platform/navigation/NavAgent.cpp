/*
 * Connects a component to the scene's NavWorld: commands and live queries are forwarded with the
 * agent itself as argument, while the destination is read from crowd_, which NavWorld can reach as
 * a friend. world_ is set from onAttach to onDestroy; without it, commands do nothing and
 * forwarded queries give false or zero.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace hr {

void NavAgent::describe(Fields<NavAgent>& f) {
    f.add("speed", &NavAgent::speed)
        .add("radius", &NavAgent::radius)
        .add("height", &NavAgent::height)
        .add("acceleration", &NavAgent::acceleration)
        .add("stoppingDistance", &NavAgent::stoppingDistance)
        .add("isStopped", &NavAgent::isStopped);
}

bool NavAgent::setDestination(Vec3 target) { return world_ && world_->setDestination(*this, target); }

void NavAgent::resetPath() {
    if (world_) world_->resetPath(*this);
}

bool NavAgent::hasDestination() const { return crowd_.hasDestination; }
Vec3 NavAgent::destination() const { return crowd_.destination; }
bool NavAgent::pathPending() const { return world_ && world_->pathPending(*this); }
float NavAgent::remainingDistance() const { return world_ ? world_->remainingDistance(*this) : 0; }
Vec3 NavAgent::velocity() const { return world_ ? world_->velocity(*this) : Vec3{}; }
bool NavAgent::onMesh() const { return world_ && world_->onMesh(*this); }

void NavAgent::onAttach() {
    // Reset first, since after addAgent it could wipe what registration had stored.
    crowd_ = {};
    world_ = &scene().system<NavWorld>();
    world_->addAgent(*this);
}

void NavAgent::onLiveChanged(bool) {
    if (world_) world_->agentLiveChanged(*this);
}

void NavAgent::onDestroy() {
    if (world_) world_->removeAgent(*this);
    // Later calls then take the branch without a world.
    world_ = nullptr;
}

}  // namespace hr
