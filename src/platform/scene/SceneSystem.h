// A per-scene engine system (physics, navigation) that the frame loop drives.
#pragma once

namespace hr {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per fixed physics step, after the physics-step hooks.
    virtual void fixedStep(float /*dt*/) {}
    // Once per frame, after the frame hooks and before the timed sequences resume.
    virtual void frame(float /*dt*/) {}
};

}  // namespace hr
