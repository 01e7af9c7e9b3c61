// A way across the field that keeps clear of fire and goes round solid things: a grid over the
// ground around the vehicle and its target, where cells near a burning patch or within a
// vehicle's half width of a solid outline cost dearly, searched with A*. With nothing in
// between the way is the straight line.
#pragma once

#include <utility>
#include <vector>

#include "autoplay/FieldView.h"
#include "platform/core/Math.h"

namespace hr {

class FieldPath {
public:
    static constexpr float kCell = 0.5f;
    static constexpr float kClearance = 1.6f;  // a burning patch nearer than this touches the vehicle
    // Round a solid outline: the vehicle's half width and a little more, as its nose reaches 1.6
    // ahead of its middle and a way that grazes a tree or a rock pins it there.
    static constexpr float kHalfWidth = 1.1f;

    // Plans from `from` to `to` round `fire` and `solid`; returns where to steer now: a point
    // of the way a little ahead of `from`, or `to` itself.
    Vec2 plan(Vec2 from, Vec2 to, const std::vector<Vec2>& fire, const std::vector<Footprint>& solid);

private:
    std::vector<float> cost_;
    std::vector<float> best_;
    std::vector<int> came_;
    std::vector<int> way_;
    using OpenEntry = std::pair<float, int>;
    std::vector<OpenEntry> open_;
};

}  // namespace hr
