#include "fieldobjects/PeopleScript.h"

#include <algorithm>

#include "levelflow/GameState.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void PeopleScript::describe(Fields<PeopleScript>& f) { f.add("rotatespeed", &PeopleScript::rotatespeed); }

Vec3 PeopleScript::RandomNavSphere(Vec3 origin, float dist, Scene& scene) {
    Vec3 randDirection = scene.services().agentRandom.insideUnitSphere() * dist + origin;
    return scene.system<NavWorld>().nearestPoint(randDirection, dist).value_or(origin);
}

void PeopleScript::start() {
    ps = scene().findObjectOfType<FieldVehicle>();
    SceneObject& self = sceneObject();
    peopleagent = self.getComponent<NavAgent>();
    peopleanimator = self.getComponent<Animator>();

    Vec3 target = RandomNavSphere(self.position(), kWanderRadius, scene());
    if (NavAgent* agent = peopleagent.get()) agent->setDestination(target);
    turnTowards(target, false);
}

void PeopleScript::frame() {
    NavAgent* agent = peopleagent.get();
    if (pickedup || !agent || agent->pathPending() || agent->remainingDistance() >= kArrived) return;

    Vec3 target = RandomNavSphere(sceneObject().position(), kWanderRadius, scene());
    // Asked again about the drawn point itself; without a mesh point near it, the next frame
    // draws again.
    if (!scene().system<NavWorld>().nearestPoint(target, kWanderRadius)) return;
    agent->setDestination(target);
    turnTowards(target, true);
}

void PeopleScript::triggerEnter(Collider& other) {
    if (!other.sceneObject().compareTag(tags::Harvester) || funcdone) return;
    SceneObject& self = sceneObject();
    pickedup = true;
    if (NavAgent* agent = self.getComponent<NavAgent>()) agent->setEnabled(false);
    if (RigidBody* body = self.getComponent<RigidBody>()) body->setKinematic(true);
    // Committed before the vehicle decides: after an explosion the villager stays where it
    // stopped, in its victory pose.
    if (FieldVehicle* vehicle = ps.get()) vehicle->pickuppeople(self);
    if (Animator* anim = peopleanimator.get()) anim->play("Victory Idle", 0);
    funcdone = true;
}

// Looks along the sum of the two positions with the height dropped, not along their difference;
// the crowd turns the villager to where it walks from its first step on.
void PeopleScript::turnTowards(Vec3 target, bool local) {
    SceneObject& self = sceneObject();
    Vec3 own = self.position();
    Quat facing = lookRotation({target.x + own.x, 0, target.z + own.z}, {0, 1, 0});
    Quat turned = slerp(self.rotation(), facing, std::clamp(rotatespeed, 0.0f, 1.0f));
    if (local)
        self.setLocalRotation(turned);
    else
        self.setRotation(turned);
}

}  // namespace hr
