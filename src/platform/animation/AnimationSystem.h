// Advances every animator of a scene once per frame by scaled time (still at time scale 0).
// Animators join when they attach to the scene and leave when destroyed. Only those with a
// state still to play are looked at, in the order they joined: a field of patches that have
// played their one clip costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace hr {

class Animator;
class Scene;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene&) {}

    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t count() const { return animators_.size(); }
    // An animator that has begun a state is advanced from the next frame until it has no
    // state still playing.
    void wake(Animator& animator);

    void frame(float dt) override;
    // Before the scene is read whole (a state hash, a trace): every part an animator held back
    // is posed (Animator.h).
    void poseHeldBack();

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> running_;  // by joining order
    uint64_t joined_ = 0;
};

}  // namespace hr
