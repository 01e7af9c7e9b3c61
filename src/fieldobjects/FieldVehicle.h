// What the field's objects hand to the vehicle; PlayerScript answers. Declared here so that
// the field objects need nothing above them.
#pragma once

namespace hr {

class SceneObject;

class FieldVehicle {
public:
    // A hay piece reports itself on touching the vehicle; the vehicle decides whether it has room.
    virtual void addthisitem(SceneObject& obtransform) = 0;
    // A villager reports itself on touching the harvester; the vehicle takes it on board unless
    // it has exploded.
    virtual void pickuppeople(SceneObject& tp) = 0;

protected:
    ~FieldVehicle() = default;
};

}  // namespace hr
