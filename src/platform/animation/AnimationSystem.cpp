#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace hr {

void AnimationSystem::remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimationSystem::frame(float dt) {
    if (dt <= 0) return;
    for (Animator* a : animators_)
        if (a->isActiveAndEnabled()) a->advance(dt);
}

void AnimationSystem::poseHeldBack() {
    for (Animator* a : animators_) a->poseHeldBack();
}

}  // namespace hr
