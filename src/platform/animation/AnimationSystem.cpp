/*
 * Keeps the joined animators in one list and those with a state still to play in another, so that
 * a frame visits the second alone.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace hr {

void AnimationSystem::add(Animator& animator) {
    animators_.push_back(&animator);
    // Room for all of them to run, taken as they join (at a level's load) rather than in play.
    running_.reserve(animators_.capacity());
    animator.joined_ = ++joined_;
    if (animator.running()) wake(animator);
}

void AnimationSystem::remove(Animator& animator) {
    std::erase(animators_, &animator);
    if (animator.awake_) std::erase(running_, &animator);
    animator.awake_ = false;
    animator.joined_ = 0;
}

void AnimationSystem::wake(Animator& animator) {
    if (animator.awake_ || animator.joined_ == 0) return;
    animator.awake_ = true;
    // Keeps joining order whatever the order of waking: with 1, 3 and 5 running, 4 goes in before
    // 5.
    auto later = std::upper_bound(running_.begin(), running_.end(), animator.joined_,
                                  [](uint64_t joined, const Animator* a) { return joined < a->joined_; });
    running_.insert(later, &animator);
}

void AnimationSystem::frame(float dt) {
    if (dt <= 0) return;
    size_t kept = 0;
    // Compacts the list in place. A disabled animator is not advanced but keeps its place while
    // its state is unfinished, so it carries on when enabled again.
    for (Animator* a : running_) {
        if (a->isActiveAndEnabled()) a->advance(dt);
        if (a->running())
            running_[kept++] = a;
        else
            a->awake_ = false;
    }
    running_.resize(kept);
}

void AnimationSystem::poseHeldBack() {
    for (Animator* a : running_) a->poseHeldBack();
}

}  // namespace hr
