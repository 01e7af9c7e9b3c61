// The vehicle as every fixture that drives it starts it (addVehicle): the tractor and its
// harvester with the body and colliders level 1 has, a solid box that meets the world, a
// slightly larger trigger box in the "vehicleSensor" category, and the harvester's trigger box
// in front, and the vehicle's behaviour. Zones, patches and pieces are "field" and meet only
// the sensor, so each of them is one contact for the vehicle. Each fixture adds the parts its
// tests need.
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "vehicle/PlayerScript.h"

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

struct TestVehicle {
    SceneObject& tractor;
    SceneObject& harvester;
    PlayerScript& ps;
};

// Without ground to stand on, gravity is off and the vehicle floats where a test puts it.
inline TestVehicle addVehicle(Scene& s, Vec3 at, bool onGround) {
    SceneObject& tractor = s.create("Tractor");
    tractor.setTag("Player");
    tractor.setPosition(at);
    SceneObject& harvester = s.create("Harvester", &tractor);
    vehicleColliders(tractor, harvester);
    if (!onGround) tractor.getComponent<RigidBody>()->setUseGravity(false);
    auto& ps = tractor.addComponent<PlayerScript>();
    ps.harvester = &harvester;
    return {tractor, harvester, ps};
}

}  // namespace hr::test
