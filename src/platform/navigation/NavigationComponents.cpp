/*
 * Registers the ground, blocker, agent and obstacle component types, one call for each; a further
 * navigation component needs its own line here.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBox.h"
#include "platform/navigation/NavObstacle.h"

namespace hr {

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavGround>();
    registry.add<NavBlocker>();
    registry.add<NavAgent>();
    registry.add<NavObstacle>();
}

}  // namespace hr
