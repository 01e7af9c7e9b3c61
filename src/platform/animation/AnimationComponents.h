// The animation component types for scene files.
#pragma once

namespace hr {

class ComponentRegistry;

// Adds Animator.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace hr
