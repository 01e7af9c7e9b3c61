/*
 * Hands the scene's vehicle six values in VehicleTuning's field order; without a vehicle nothing
 * happens.
 */
#include "levelflow/MVL.h"

#include "platform/scene/Scene.h"

namespace hr {

void MVL::thisf() {
    ps = scene().findObjectOfType<LevelVehicle>();
    if (LevelVehicle* vehicle = ps.get())
        vehicle->takeTuning({rotatespeed, movespeed, capacity, capacitymax, powerspeed, powerrotation});
}

}  // namespace hr
