// One running tween: a small flat record that the registry advances with a switch on its kind.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

enum class TweenKind : uint8_t {
    MoveWorld,
    MoveLocal,
    MoveAxisWorld,
    MoveAxisLocal,
    RotateLocal,
    Scale,
    FieldOfView,
    AnchoredPosition,
    ShakePosition,
    ShakeRotation,
    Jump,
};

// The one easing of every tween: out-quad, quick at first and settling into the end value.
// Exactly 0 at 0 and 1 at 1.
inline float easeOut(float t) { return t * (2.0f - t); }

// Four floats hold any tweened value: a float, a Vec2, a Vec3 or a Quat.
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;

    static TweenValue of(float v) { return {v, 0, 0, 0}; }
    static TweenValue of(Vec2 v) { return {v.x, v.y, 0, 0}; }
    static TweenValue of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
    static TweenValue of(Quat q) { return {q.x, q.y, q.z, q.w}; }
    Vec2 vec2() const { return {x, y}; }
    Vec3 vec3() const { return {x, y, z}; }
    Quat quat() const { return {x, y, z, w}; }
};

struct Tween {
    TweenKind kind = TweenKind::MoveWorld;
    uint8_t axis = 0;      // axis moves: 0 x, 1 y, 2 z
    bool fadeOut = false;  // shakes
    uint16_t count = 0;    // jump hops; shake segments
    SlotId target;         // the SceneObject, or the Camera / Widget component
    float duration = 0;    // scaled seconds
    float elapsed = 0;
    TweenValue from, to;  // start value taken at creation, end value
    float amount = 0;     // jump power; shake strength
    float spread = 0;     // shake randomness in degrees
    uint32_t seed = 0;    // shake directions
};

}  // namespace hr
