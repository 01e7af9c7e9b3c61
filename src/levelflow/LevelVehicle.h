// What the level flow touches on the vehicle; PlayerScript answers. Declared here so that the
// level flow needs nothing above it.
#pragma once

namespace hr {

class SceneObject;

class LevelVehicle {
public:
    // The engine sound object, switched on by the intro; null when the scene has none.
    virtual SceneObject* vehicleLoop() const = 0;

protected:
    ~LevelVehicle() = default;
};

}  // namespace hr
