// A per-scene engine system (physics, navigation) that the frame loop drives.
#pragma once

namespace hr {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once the scene is in place and its start hooks have run (Engine::setScene): builds now
    // what the first step would otherwise build, so that a level's first frame costs what any
    // other frame does.
    virtual void sceneStarted() {}
    // Once per fixed physics step, after the physics-step hooks.
    virtual void fixedStep(float /*dt*/) {}
    // Once per frame, after the frame hooks and before the timed sequences resume.
    virtual void frame(float /*dt*/) {}
};

}  // namespace hr
