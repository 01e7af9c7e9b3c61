// Running tweens: one list per kind, each record holding only what its kind reads, so the
// loop that advances a list does the same work for every tween in it.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

// The one easing of every tween: out-quad, quick at first and settling into the end value.
// Exactly 0 at 0 and 1 at 1.
inline float easeOut(float t) { return t * (2.0f - t); }

struct TweenHead {
    SlotId target;       // the SceneObject, or the Camera / Widget component
    float duration = 0;  // scaled seconds
    float elapsed = 0;
    uint64_t order = 0;  // when it started among all the registry's tweens
};

// Moves, turns, scales, the field of view and widget slides: start value and end value.
template <class V>
struct EasedTween : TweenHead {
    V from{}, to{};
};

struct AxisTween : TweenHead {
    float from = 0, to = 0;
    uint8_t axis = 0;  // 0 x, 1 y, 2 z
};

struct JumpTween : TweenHead {
    Vec3 from, to;
    float power = 0;
    uint16_t hops = 0;
};

// Position (Vec3) and rotation (Quat) shakes, both ending where they started.
template <class V>
struct ShakeTween : TweenHead {
    V rest{};
    float strength = 0;
    float spread = 0;  // degrees
    uint32_t seed = 0;
    uint16_t segments = 0;
    bool fadeOut = false;
};

}  // namespace hr
