/*
 * Passes an obstacle's arrival, changes and departure on to the scene's NavWorld, which does the
 * carving; world_ is set only between onAttach and onDestroy.
 */
#include "platform/navigation/NavObstacle.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/FieldRanges.h"
#include "platform/scene/Scene.h"

namespace hr {

void NavObstacle::describe(Fields<NavObstacle>& f) {
    f.add("shape", &NavObstacle::shape)
        .add("center", &NavObstacle::center)
        .add("size", &NavObstacle::size)
        .add("radius", &NavObstacle::radius)
        .add("height", &NavObstacle::height)
        .add("carving", &NavObstacle::carving_);
}

// Returns the first problem found, in the order center, size, radius, height.
FieldProblem NavObstacle::validate(const ComponentRegistry&) const {
    for (FieldProblem p :
         {outOfRange("center", center, -kMaxLength, kMaxLength), outOfRange("size", size, 0, kMaxLength),
          outOfRange("radius", radius, 0, kMaxLength), outOfRange("height", height, 0, kMaxLength)})
        if (p) return p;
    return {};
}

// Setting the same value again is not reported. Before attachment the flag is only stored.
void NavObstacle::setCarving(bool on) {
    if (carving_ == on) return;
    carving_ = on;
    if (world_) world_->obstacleChanged(*this);
}

// The old reference is cleared before NavWorld hears of the obstacle, so it cannot pass for a
// hole.
void NavObstacle::onAttach() {
    carvedRef_ = 0;
    reported_ = false;
    world_ = &scene().system<NavWorld>();
    world_->addObstacle(*this);
}

void NavObstacle::onLiveChanged(bool) {
    if (world_) world_->obstacleChanged(*this);
}

void NavObstacle::onDestroy() {
    if (world_) world_->removeObstacle(*this);
    world_ = nullptr;
}

}  // namespace hr
