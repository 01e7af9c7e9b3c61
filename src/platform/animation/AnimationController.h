// A controller: a set of named states, each a short keyframed clip on the transforms of an
// object and its children. Read from content/animations/<controller>.json; the format is in
// docs/animation-format.md.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hr {

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

// Keys are relative to the target's rest pose: position is added to it, rotation (Euler
// degrees) turns it further, scale multiplies it.
struct AnimationTrack {
    std::string path;  // child names joined by "/"; empty for the animator's own object
    std::vector<AnimationKey> position, rotation, scale;

    // Linear between keys, holding the first and last values outside them.
    static Vec3 sample(const std::vector<AnimationKey>& keys, float time);
};

struct AnimationState {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class AnimationController {
public:
    // Null with `error` naming the state, track and key for malformed content; `where` (the
    // file) starts every message.
    static std::shared_ptr<const AnimationController> parse(const nlohmann::json& j, std::string name,
                                                            std::string_view where, std::string& error);

    const std::string& name() const { return name_; }
    const AnimationState* find(std::string_view state) const;
    const std::vector<AnimationState>& states() const { return states_; }

private:
    std::string name_;
    std::vector<AnimationState> states_;
};

}  // namespace hr
