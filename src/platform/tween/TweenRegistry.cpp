#include "platform/tween/TweenRegistry.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Shake.h"
#include "platform/widgets/Widget.h"

namespace hr {

namespace {

float axisOf(Vec3 v, uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Vec3 withAxis(Vec3 v, uint8_t axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}

uint16_t countOf(long n) { return static_cast<uint16_t>(std::clamp(n, 0l, 65535l)); }

// Eased value between the start and end; the end itself once the tween is done, so that
// rounding never leaves an object just short of where it was sent.
Vec3 eased3(const Tween& tw, float e, bool done) { return done ? tw.to.vec3() : lerp(tw.from.vec3(), tw.to.vec3(), e); }
float eased1(const Tween& tw, float e, bool done) { return done ? tw.to.x : lerp(tw.from.x, tw.to.x, e); }

Vec3 shakeNow(const Tween& tw, float t) {
    float strength = tw.fadeOut ? tw.amount * (1 - t) : tw.amount;
    return shakeOffset(tw.seed, tw.count, tw.spread, t) * strength;
}

Vec3 jumpNow(const Tween& tw, float t, float e) {
    Vec3 p = lerp(tw.from.vec3(), tw.to.vec3(), e);
    if (tw.count > 0) {
        float hop = t * tw.count;
        float s = hop - std::floor(hop);
        p.y += tw.amount * 4 * s * (1 - s);
    }
    return p;
}

bool targetsComponent(TweenKind kind) { return kind == TweenKind::FieldOfView || kind == TweenKind::AnchoredPosition; }

// Writes the tween's value at time t (0..1); false when its target is gone.
bool apply(const Tween& tw, float t, bool done) {
    float e = easeOut(t);
    if (targetsComponent(tw.kind)) {
        Component* c = SlotTable<Component>::find(tw.target);
        if (!c) return false;
        if (tw.kind == TweenKind::FieldOfView)
            static_cast<Camera*>(c)->fieldOfView = eased1(tw, e, done);
        else
            static_cast<Widget*>(c)->anchoredPosition =
                done ? tw.to.vec2() : tw.from.vec2() + (tw.to.vec2() - tw.from.vec2()) * e;
        return true;
    }
    SceneObject* o = SlotTable<SceneObject>::find(tw.target);
    if (!o) return false;
    switch (tw.kind) {
        case TweenKind::MoveWorld: o->setPosition(eased3(tw, e, done)); break;
        case TweenKind::MoveLocal: o->setLocalPosition(eased3(tw, e, done)); break;
        case TweenKind::MoveAxisWorld: o->setPosition(withAxis(o->position(), tw.axis, eased1(tw, e, done))); break;
        case TweenKind::MoveAxisLocal:
            o->setLocalPosition(withAxis(o->localPosition(), tw.axis, eased1(tw, e, done)));
            break;
        case TweenKind::RotateLocal:
            o->setLocalRotation(done ? tw.to.quat() : slerp(tw.from.quat(), tw.to.quat(), e));
            break;
        case TweenKind::Scale: o->setLocalScale(eased3(tw, e, done)); break;
        case TweenKind::ShakePosition:
            o->setLocalPosition(done ? tw.from.vec3() : tw.from.vec3() + shakeNow(tw, t));
            break;
        case TweenKind::ShakeRotation:
            o->setLocalRotation(done ? tw.from.quat() : tw.from.quat() * Quat::euler(shakeNow(tw, t)));
            break;
        case TweenKind::Jump: o->setLocalPosition(done ? tw.to.vec3() : jumpNow(tw, t, e)); break;
        case TweenKind::FieldOfView:
        case TweenKind::AnchoredPosition: break;
    }
    return true;
}

}  // namespace

void TweenRegistry::setCapacity(size_t tweens, size_t /*sequences*/) { tweens_.reserve(tweens); }

void TweenRegistry::clear() { tweens_.clear(); }

void TweenRegistry::advance(float scaledDt) {
    // Finished tweens are squeezed out in the same pass, keeping the start order that decides
    // which of two tweens on one property writes last.
    size_t kept = 0;
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        Tween& tw = tweens_[i];
        tw.elapsed += scaledDt;
        bool done = !(tw.elapsed < tw.duration);
        float t = done ? 1.0f : tw.elapsed / tw.duration;
        if (apply(tw, t, done) && !done) {
            if (kept != i) tweens_[kept] = tw;
            ++kept;
        }
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
}

bool TweenRegistry::moving(const SceneObject& object) const {
    const Widget* widget = object.getComponent<Widget>();
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tw) {
        if (tw.kind == TweenKind::AnchoredPosition) return widget && tw.target == widget->id();
        return !targetsComponent(tw.kind) && tw.target == object.id();
    });
}

Tween& TweenRegistry::add(TweenKind kind, SlotId target, float duration) {
    Tween& tw = tweens_.emplace_back();
    tw.kind = kind;
    tw.target = target;
    tw.duration = duration > 0 ? duration : 0;
    return tw;
}

void TweenRegistry::move(SceneObject& object, Vec3 end, float duration, Space space) {
    bool world = space == Space::World;
    Tween& tw = add(world ? TweenKind::MoveWorld : TweenKind::MoveLocal, object.id(), duration);
    tw.from = TweenValue::of(world ? object.position() : object.localPosition());
    tw.to = TweenValue::of(end);
}

void TweenRegistry::moveAxis(SceneObject& object, Axis axis, float end, float duration, Space space) {
    bool world = space == Space::World;
    Tween& tw = add(world ? TweenKind::MoveAxisWorld : TweenKind::MoveAxisLocal, object.id(), duration);
    tw.axis = static_cast<uint8_t>(axis);
    tw.from = TweenValue::of(axisOf(world ? object.position() : object.localPosition(), tw.axis));
    tw.to = TweenValue::of(end);
}

void TweenRegistry::rotateLocal(SceneObject& object, Vec3 eulerDegrees, float duration) {
    Tween& tw = add(TweenKind::RotateLocal, object.id(), duration);
    tw.from = TweenValue::of(object.localRotation());
    tw.to = TweenValue::of(Quat::euler(eulerDegrees));
}

void TweenRegistry::scale(SceneObject& object, Vec3 end, float duration) {
    Tween& tw = add(TweenKind::Scale, object.id(), duration);
    tw.from = TweenValue::of(object.localScale());
    tw.to = TweenValue::of(end);
}

void TweenRegistry::fieldOfView(Camera& camera, float end, float duration) {
    Tween& tw = add(TweenKind::FieldOfView, camera.id(), duration);
    tw.from = TweenValue::of(camera.fieldOfView);
    tw.to = TweenValue::of(end);
}

void TweenRegistry::anchoredPosition(Widget& widget, Vec2 end, float duration) {
    Tween& tw = add(TweenKind::AnchoredPosition, widget.id(), duration);
    tw.from = TweenValue::of(widget.anchoredPosition);
    tw.to = TweenValue::of(end);
}

void TweenRegistry::shake(TweenKind kind, SceneObject& object, TweenValue from, float duration, float strength,
                          int vibrato, float randomness, bool fadeOut) {
    Tween& tw = add(kind, object.id(), duration);
    tw.from = from;
    tw.to = from;
    tw.amount = strength;
    tw.spread = randomness;
    tw.fadeOut = fadeOut;
    tw.count = std::max<uint16_t>(2, countOf(std::lround(static_cast<float>(vibrato) * tw.duration)));
    tw.seed = random_.nextU32();
}

void TweenRegistry::shakePosition(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    shake(TweenKind::ShakePosition, object, TweenValue::of(object.localPosition()), duration, strength, vibrato,
          randomness, fadeOut);
}

void TweenRegistry::shakeRotation(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    shake(TweenKind::ShakeRotation, object, TweenValue::of(object.localRotation()), duration, strength, vibrato,
          randomness, fadeOut);
}

void TweenRegistry::jump(SceneObject& object, Vec3 localEnd, float power, int hops, float duration) {
    Tween& tw = add(TweenKind::Jump, object.id(), duration);
    tw.from = TweenValue::of(object.localPosition());
    tw.to = TweenValue::of(localEnd);
    tw.amount = power;
    tw.count = countOf(hops);
}

}  // namespace hr
