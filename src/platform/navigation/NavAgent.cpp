/*
 * Connects an agent component to the scene's NavWorld, which does the path and movement work.
 * Attaching looks up the world and registers the agent, live changes are passed on, and
 * destruction unregisters it. Between those two ends queries are forwarded; outside them they
 * answer false, zero or a zero vector.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/FieldRanges.h"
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

FieldProblem NavAgent::validate(const ComponentRegistry&) const {
    // The list order decides which problem is reported when several fields are out of range.
    for (FieldProblem p : {outOfRange("speed", speed, 0, 1000), outOfRange("radius", radius, 0, kMaxRadius),
                           outOfRange("height", height, 0, 100), outOfRange("acceleration", acceleration, 0, 10'000),
                           outOfRange("stoppingDistance", stoppingDistance, 0, kMaxLength)})
        if (p) return p;
    return {};
}

bool NavAgent::setDestination(Vec3 target) { return world_ && world_->setDestination(*this, target); }

void NavAgent::resetPath() {
    if (world_) world_->resetPath(*this);
}

// These two read the agent's own record, so they need no world.
bool NavAgent::hasDestination() const { return crowd_.hasDestination; }
Vec3 NavAgent::destination() const { return crowd_.destination; }
bool NavAgent::pathPending() const { return world_ && world_->pathPending(*this); }
float NavAgent::remainingDistance() const { return world_ ? world_->remainingDistance(*this) : 0; }
Vec3 NavAgent::velocity() const { return world_ ? world_->velocity(*this) : Vec3{}; }
bool NavAgent::onMesh() const { return world_ && world_->onMesh(*this); }

void NavAgent::onAttach() {
    // Cleared before addAgent, so nothing the world records while registering is lost.
    crowd_ = {};
    world_ = &scene().system<NavWorld>();
    world_->addAgent(*this);
}

void NavAgent::onLiveChanged(bool) {
    if (world_) world_->agentLiveChanged(*this);
}

void NavAgent::onDestroy() {
    if (world_) world_->removeAgent(*this);
    // Later calls then take the no-world answers above.
    world_ = nullptr;
}

}  // namespace hr
