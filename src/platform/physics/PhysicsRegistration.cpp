/*
 * Adds the three collider types, the rigid body and TriggerCalls to the registry; a new physics
 * component needs its own line here before scene files can name it.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerCalls.h"

namespace hr {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<RigidBody>();
    registry.add<TriggerCalls>();
}

}  // namespace hr
