/*
 * Registers Animator unless its name is already known, so repeated calls add nothing.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animator.h"

namespace hr {

void registerAnimationComponents(ComponentRegistry& registry) {
    if (!registry.find(Animator::kTypeName)) registry.add<Animator>();
}

}  // namespace hr
