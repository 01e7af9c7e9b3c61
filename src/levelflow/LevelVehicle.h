// What the level flow touches on the vehicle; PlayerScript answers. Declared here so that the
// level flow needs nothing above it.
#pragma once

#include <cstdint>

namespace hr {

class SceneObject;

// A set of driving and capacity values, as the tuning preset (MVL) holds them.
struct VehicleTuning {
    float rotatespeed = 0;
    float movespeed = 0;
    int32_t capacity = 0;
    int32_t capacitymax = 0;
    float powerspeed = 0;
    float powerrotation = 0;
};

class LevelVehicle {
public:
    // The engine sound object, switched on by the intro; null when the scene has none.
    virtual SceneObject* vehicleLoop() const = 0;
    // Speed and turning rate go into both the current and the off-grass fields; nothing else
    // (hay aboard, stored upgrades) changes.
    virtual void takeTuning(const VehicleTuning& tuning) = 0;

protected:
    ~LevelVehicle() = default;
};

}  // namespace hr
