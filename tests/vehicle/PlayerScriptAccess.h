// The vehicle's private state, for tests.
#pragma once

#include "vehicle/PlayerScript.h"

namespace hr {

// Gives tests direct references to a vehicle's private fields and forwards calls to its timed
// sequences. It holds only a reference and copies nothing, so what a test writes lands in the
// vehicle itself, and the vehicle must outlive it. It is cheap enough to make in place, as in
// PlayerScriptAccess{ps}.Direction(). Reaching private members needs PlayerScript to name this
// struct as a friend, so the two names must change together.
struct PlayerScriptAccess {
    PlayerScript& p;

    Vec3& Direction() { return p.Direction; }
    ComponentRef<RigidBody>& rb() { return p.rb; }
    int32_t& numberofholdings() { return p.numberofholdings; }
    int32_t& maxobs() { return p.maxobs; }
    bool& inbarnplace() { return p.inbarnplace; }
    bool& inhouseplace() { return p.inhouseplace; }
    bool& onfired() { return p.onfired; }
    std::vector<Color>& harmats() { return p.harmats; }
    std::vector<Color>& trailmats() { return p.trailmats; }
    std::vector<Color>& trail2mats() { return p.trail2mats; }
    std::vector<Color>& trail3mats() { return p.trail3mats; }
    bool& innewlevelplace() { return p.innewlevelplace; }
    ComponentRef<GameManagerScript>& gm() { return p.gm; }
    ComponentRef<AudioSource>& playeraudio() { return p.playeraudio; }
    int32_t& releasedpeople() { return p.releasedpeople; }

    // The timed sequences, started as their callers would.
    void waitforgrassfx() { p.waitforgrassfx(); }
    void waitforrelease() { p.waitforrelease(); }
    void waitforpickuppeople(ObjectRef people) { p.waitforpickuppeople(people); }
    void waitforreleasepeople() { p.waitforreleasepeople(); }
    void waitformoneyfx(ObjectRef moneyfx) { p.waitformoneyfx(moneyfx); }
};

}  // namespace hr
