// Lets scene files name the physics components.
#pragma once

namespace hr {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace hr
