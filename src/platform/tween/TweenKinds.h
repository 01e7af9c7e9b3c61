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
    float strength = tw.fadeOut ? tw.strength * (1 - t) : tw.strength;
    return shakeOffset(tw.seed, tw.segments, tw.spread, t) * strength;
}

struct ObjectKind {
    using Target = SceneObject;
    static SceneObject* find(SlotId id) { return SlotTable<SceneObject>::instance().get(id); }
};

template <class T>
struct ComponentKind {
    using Target = T;
    static constexpr TweenProperty kWrites = TweenProperty::Component;
    static T* find(SlotId id) { return static_cast<T*>(SlotTable<Component>::instance().get(id)); }
};

struct MoveWorld : ObjectKind {
    static constexpr size_t kKind = 0;
    using Record = EasedTween<Vec3>;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setPosition(eased(tw, t, done)); }
};

struct MoveLocal : ObjectKind {
    static constexpr size_t kKind = 1;
    using Record = EasedTween<Vec3>;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setLocalPosition(eased(tw, t, done)); }
};

struct MoveAxisWorld : ObjectKind {
    static constexpr size_t kKind = 2;
    using Record = AxisTween;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setPosition(withAxis(o.position(), tw.axis, eased(tw, t, done)));
    }
};

struct MoveAxisLocal : ObjectKind {
    static constexpr size_t kKind = 3;
    using Record = AxisTween;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalPosition(withAxis(o.localPosition(), tw.axis, eased(tw, t, done)));
    }
};

struct RotateLocal : ObjectKind {
    static constexpr size_t kKind = 4;
    using Record = EasedTween<Quat>;
    static constexpr TweenProperty kWrites = TweenProperty::Rotation;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalRotation(done ? tw.to : slerp(tw.from, tw.to, easeOut(t)));
    }
};

struct Scale : ObjectKind {
    static constexpr size_t kKind = 5;
    using Record = EasedTween<Vec3>;
    static constexpr TweenProperty kWrites = TweenProperty::Scale;
    static void write(SceneObject& o, const Record& tw, float t, bool done) { o.setLocalScale(eased(tw, t, done)); }
};

struct ShakePosition : ObjectKind {
    static constexpr size_t kKind = 6;
    using Record = ShakeTween<Vec3>;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalPosition(done ? tw.rest : tw.rest + shakeNow(tw, t));
    }
};

struct ShakeRotation : ObjectKind {
    static constexpr size_t kKind = 7;
    using Record = ShakeTween<Quat>;
    static constexpr TweenProperty kWrites = TweenProperty::Rotation;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        o.setLocalRotation(done ? tw.rest : tw.rest * Quat::euler(shakeNow(tw, t)));
    }
};

struct Jump : ObjectKind {
    static constexpr size_t kKind = 8;
    using Record = JumpTween;
    static constexpr TweenProperty kWrites = TweenProperty::Position;
    static void write(SceneObject& o, const Record& tw, float t, bool done) {
        if (done) return o.setLocalPosition(tw.to);
        Vec3 p = lerp(tw.from, tw.to, easeOut(t));
        if (tw.hops > 0) {
            float hop = t * tw.hops;
            float s = hop - std::floor(hop);
            p.y += tw.power * 4 * s * (1 - s);
        }
        o.setLocalPosition(p);
    }
};

struct FieldOfView : ComponentKind<Camera> {
    static constexpr size_t kKind = 9;
    using Record = EasedTween<float>;
    static void write(Camera& c, const Record& tw, float t, bool done) {
        c.fieldOfView = done ? tw.to : lerp(tw.from, tw.to, easeOut(t));
    }
};

struct AnchoredPosition : ComponentKind<Widget> {
    static constexpr size_t kKind = 10;
    using Record = EasedTween<Vec2>;
    static void write(Widget& w, const Record& tw, float t, bool done) {
        w.anchoredPosition = done ? tw.to : tw.from + (tw.to - tw.from) * easeOut(t);
    }
};

}  // namespace hr::tweenkinds
