// The vehicle's body and colliders as level 1 has them: a solid box that meets the world, a
// slightly larger trigger box in the "vehicleSensor" category, and the harvester's trigger box
// in front. Zones, patches and pieces are "field" and meet only the sensor, so each of them is
// one contact for the vehicle.
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace hr::test {

inline void sensedByTheVehicle(Collider& c) {
    c.setCategory("field");
    c.setMask({"vehicleSensor"});
}

inline void vehicleColliders(SceneObject& tractor, SceneObject& harvester) {
    auto& body = tractor.addComponent<RigidBody>();
    body.setMass(50);
    body.setFrozenRotation({true, true, true});
    auto& solid = tractor.addComponent<BoxCollider>();
    solid.setCenter({0, 0.6f, 0.3f});
    solid.setSize({1.4f, 1.2f, 2.6f});
    auto& sensor = tractor.addComponent<BoxCollider>();
    sensor.setCenter({0, 0.6f, 0.3f});
    sensor.setSize({1.6f, 1.2f, 2.8f});
    sensor.setTrigger(true);
    sensor.setCategory("vehicleSensor");

    harvester.setTag("Harvester");
    harvester.setLocalPosition({0, 0.35f, 1.55f});
    harvester.setLocalScale({0.8f, 0.8f, 1});
    auto& blade = harvester.addComponent<BoxCollider>();
    blade.setSize({2.4f, 0.8f, 0.8f});
    blade.setTrigger(true);
}

}  // namespace hr::test
