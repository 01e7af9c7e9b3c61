// A villager: walks the navigation mesh from one random point to the next until the vehicle's
// harvester touches it, then stops for good in its victory pose and hands itself to the vehicle.
#pragma once

#include <string_view>

#include "fieldobjects/FieldVehicle.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class PeopleScript final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "PeopleScript";

    // How far a villager wanders at a time, and when it has arrived (distance left on its path).
    static constexpr float kWanderRadius = 10;
    static constexpr float kArrived = 0.5f;

private:
    ComponentRef<NavAgent> peopleagent;
    ComponentRef<Animator> peopleanimator;
    bool funcdone = false;

public:
    float rotatespeed = 50;

private:
    ComponentRef<FieldVehicle> ps;
    bool pickedup = false;

public:
    static void describe(Fields<PeopleScript>& f);

    // A random point of the navigation mesh near `origin` (a draw inside the ball of radius
    // `dist`, moved to the mesh within `dist`). Where the mesh has no point it is `origin`
    // itself, so a villager is never sent to a point that does not exist.
    static Vec3 RandomNavSphere(Vec3 origin, float dist, Scene& scene);

    void start() override;
    void frame() override;  // wandering
    void triggerEnter(Collider& other) override;

private:
    friend struct PeopleScriptAccess;  // tests read the private state

    void turnTowards(Vec3 target, bool local);
};

}  // namespace hr
