// A way across the field that keeps clear of fire: a grid over the ground around the vehicle,
// the target and the fire, where cells near a burning patch cost dearly, searched with A*.
// Without fire between the vehicle and its target the way is the straight line.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace hr {

class FieldPath {
public:
    static constexpr float kCell = 0.5f;
    static constexpr float kClearance = 1.6f;  // a burning patch nearer than this touches the vehicle

    // Plans from `from` to `to` around `fire`; returns where to steer now: a point of the way a
    // little ahead of `from`, or `to` itself.
    Vec2 plan(Vec2 from, Vec2 to, const std::vector<Vec2>& fire);

private:
    std::vector<float> cost_;
    std::vector<float> best_;
    std::vector<int> came_;
};

}  // namespace hr
