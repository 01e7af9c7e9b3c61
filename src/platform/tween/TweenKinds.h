// What each kind of tween writes, and how: the registry advances one list per kind through
// these, so the loop over a list has no choice to make per tween.
#pragma once

#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Shake.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWriters.h"
#include "platform/widgets/Widget.h"

namespace hr::tweenkinds {

// The vector is taken by value, so the caller's copy is unchanged: (1, 2, 3) with axis 1 and value
// 9 gives (1, 9, 3). An axis other than 0 or 1 falls to z.
inline Vec3 withAxis(Vec3 v, uint8_t axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}

// Eased value between the start and end; the end itself once the tween is done, so that
// rounding never leaves an object just short of where it was sent.
inline Vec3 eased(const EasedTween<Vec3>& tw, float t, bool done) {
    return done ? tw.to : lerp(tw.from, tw.to, easeOut(t));
}
inline float eased(const AxisTween& tw, float t, bool done) { return done ? tw.to : lerp(tw.from, tw.to, easeOut(t)); }

template <class V>
Vec3 shakeNow(const ShakeTween<V>& tw, float t) {
    // The fade follows raw time, not the easing: a strength of 2 is down to 1.5 at t = 0.25.
    float strength = tw.fadeOut ? tw.strength * (1 - t) : tw.strength;
    return shakeOffset(tw.seed, tw.segments, tw.spread, t) * strength;
}

// Each kind's number (under which TweenWriters counts it), its record and what it writes.
template <size_t K, class R, TweenProperty P>
struct ObjectKind {
    // Indexes the counts in TweenWriters, so it must be unique and below kKinds; two kinds sharing
    // a number would be counted as one and their mixing missed.
    static constexpr size_t kKind = K;
    using Record = R;
    static constexpr TweenProperty kWrites = P;
    using Target = SceneObject;
    // Null once the object is gone; Pass then skips the write and drops the tween.
    static SceneObject* find(SlotId id) { return SlotTable<SceneObject>::find(id); }
};

template <size_t K, class R, class T>
struct ComponentKind {
    static constexpr size_t kKind = K;
    using Record = R;
    // Component slots are counted apart from object slots, so equal indices in the two tables
    // don't clash.
    static constexpr TweenProperty kWrites = TweenProperty::Component;
    using Target = T;
    // The cast is unchecked: the id must come from a T, as it does where the registry starts these
    // tweens from a Camera or a Widget.
    static T* find(SlotId id) { return static_cast<T*>(SlotTable<Component>::find(id)); }
};

// The result depends on where the parents stand, so TweenRegistry::underPlacedObject checks this
// list and MoveAxisWorld's by name; another world-space kind would have to be added there.
struct MoveWorld : ObjectKind<0, EasedTween<Vec3>, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setPosition(eased(tw, t, done)); }
};

struct MoveLocal : ObjectKind<1, EasedTween<Vec3>, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setLocalPosition(eased(tw, t, done)); }
};

struct MoveAxisWorld : ObjectKind<2, AxisTween, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        // The position is read afresh at each write, so the other two axes keep what scripts or
        // earlier tweens just gave them.
        o.setPosition(withAxis(o.position(), tw.axis, eased(tw, t, done)));
    }
};

struct MoveAxisLocal : ObjectKind<3, AxisTween, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalPosition(withAxis(o.localPosition(), tw.axis, eased(tw, t, done)));
    }
};

struct RotateLocal : ObjectKind<4, EasedTween<Quat>, TweenProperty::Rotation> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalRotation(done ? tw.to : slerp(tw.from, tw.to, easeOut(t)));
    }
};

struct Scale : ObjectKind<5, EasedTween<Vec3>, TweenProperty::Scale> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setLocalScale(eased(tw, t, done)); }
};

struct ShakePosition : ObjectKind<6, ShakeTween<Vec3>, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        // The offset is added to the stored rest, not to the current position, so steps don't pile
        // up.
        o.setLocalPosition(done ? tw.rest : tw.rest + shakeNow(tw, t));
    }
};

struct ShakeRotation : ObjectKind<7, ShakeTween<Quat>, TweenProperty::Rotation> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalRotation(done ? tw.rest : tw.rest * Quat::euler(shakeNow(tw, t)));
    }
};

struct Jump : ObjectKind<8, JumpTween, TweenProperty::Position> {
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        if (done) return o.setLocalPosition(tw.to);
        // The path is eased but the hops run on raw time, so they last equally long and cover
        // unequal ground. With 2 hops at t = 0.25, s is 0.5 and the height is the full `power`,
        // while 0.4375 of the path is done.
        Vec3 p = lerp(tw.from, tw.to, easeOut(t));
        if (tw.hops > 0) {
            float hop = t * tw.hops;
            float s = hop - std::floor(hop);
            // 4s(1 - s) is 0 at both ends of a hop and 1 in its middle.
            p.y += tw.power * 4 * s * (1 - s);
        }
        o.setLocalPosition(p);
    }
};

struct FieldOfView : ComponentKind<9, EasedTween<float>, Camera> {
    static void write(Camera& c, const Record& tw, float t, bool done) {
        c.fieldOfView = done ? tw.to : lerp(tw.from, tw.to, easeOut(t));
    }
};

struct AnchoredPosition : ComponentKind<10, EasedTween<Vec2>, Widget> {
    static void write(Widget& w, const Record& tw, float t, bool done) {
        w.anchoredPosition = done ? tw.to : tw.from + (tw.to - tw.from) * easeOut(t);
    }
};

}  // namespace hr::tweenkinds
