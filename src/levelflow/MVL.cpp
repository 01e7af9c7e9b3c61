/*
 * Looks the vehicle up at each call; without one, nothing happens.
 */
#include "levelflow/MVL.h"

#include "platform/scene/Scene.h"

namespace hr {

void MVL::thisf() {
    ps = scene().findObjectOfType<LevelVehicle>();
    if (LevelVehicle* vehicle = ps.get()) vehicle->takeTuning(*this);
}

}  // namespace hr
