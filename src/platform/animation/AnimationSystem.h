// Advances every animator of a scene once per frame by scaled time (still at time scale 0).
// Animators join when they attach to the scene and leave when destroyed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace hr {

class Animator;
class Scene;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene&) {}

    void add(Animator& animator) { animators_.push_back(&animator); }
    void remove(Animator& animator);
    std::size_t count() const { return animators_.size(); }

    void frame(float dt) override;
    // Before the scene is read whole (a state hash, a trace): every part an animator held back
    // is posed (Animator.h).
    void poseHeldBack();

private:
    std::vector<Animator*> animators_;
};

}  // namespace hr
