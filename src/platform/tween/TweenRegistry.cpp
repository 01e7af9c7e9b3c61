#include "platform/tween/TweenRegistry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/tween/TweenKinds.h"

namespace hr {

using namespace tweenkinds;

namespace {

float axisOf(Vec3 v, uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Clamps before narrowing: 70000 becomes 65535 instead of wrapping round to 4464, and a negative
// count becomes 0.
uint16_t countOf(long n) { return static_cast<uint16_t>(std::clamp(n, 0l, 65535l)); }

// How far ahead the loop over a list fetches the objects it is about to write.
constexpr size_t kAhead = 8;

template <class K>
struct KindList {
    using Kind = K;
    std::vector<typename K::Record>& tweens;
};

// One advance over one kind's list. Finished tweens, and those whose target is gone, are
// squeezed out as it goes, keeping the start order of the rest.
template <class Kind>
class Pass {
public:
    Pass(KindList<Kind> list, TweenWriters& writers, float dt) : list_(list.tweens), writers_(writers), dt_(dt) {}

    bool more() const { return next_ < list_.size(); }
    uint64_t order() const { return list_[next_].order; }

    void step() { step(Kind::find(list_[next_].target)); }

    // The whole list. Each target is found, and fetched into the cache, a few tweens before it
    // is written: nothing is made or destroyed meanwhile.
    void all() {
        typename Kind::Target* ahead[kAhead];
        const size_t n = list_.size();
        for (size_t i = 0; i < kAhead && i < n; ++i) ahead[i] = fetch(i);
        while (next_ < n) {
            typename Kind::Target*& slot = ahead[next_ % kAhead];
            typename Kind::Target* target = slot;
            if (next_ + kAhead < n) slot = fetch(next_ + kAhead);
            step(target);
        }
        finish();
    }

    void finish() { list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(kept_), list_.end()); }

private:
    void step(typename Kind::Target* target) {
        typename Kind::Record& tw = list_[next_];
        tw.elapsed += dt_;
        bool done = !(tw.elapsed < tw.duration);
        float t = done ? 1.0f : tw.elapsed / tw.duration;
        if (target) Kind::write(*target, tw, t, done);
        if (target && !done) {
            if (kept_ != next_) list_[kept_] = tw;
            ++kept_;
        } else {
            writers_.remove(Kind::kKind, Kind::kWrites, tw.target.index);
        }
        ++next_;
    }

    typename Kind::Target* fetch(size_t i) const {
        typename Kind::Target* target = Kind::find(list_[i].target);
        if (target) {
            __builtin_prefetch(target, 1);
            __builtin_prefetch(reinterpret_cast<const char*>(target) + 63, 1);
        }
        return target;
    }

    std::vector<typename Kind::Record>& list_;
    TweenWriters& writers_;
    float dt_;
    size_t next_ = 0, kept_ = 0;
};

// Steps, among all the passes, the one whose next tween started first, till none is left.
template <class... Kinds>
void inStartOrder(Pass<Kinds>... passes) {
    for (;;) {
        uint64_t first = UINT64_MAX;
        ((first = passes.more() ? std::min(first, passes.order()) : first), ...);
        if (first == UINT64_MAX) break;
        ((passes.more() && passes.order() == first ? passes.step() : void()), ...);
    }
    (passes.finish(), ...);
}

}  // namespace

// The one place that pairs each kind with its list, in the order the lists are advanced.
template <class F>
void TweenRegistry::withEveryList(F&& f) {
    f(KindList<MoveWorld>{moveWorld_}, KindList<MoveLocal>{moveLocal_}, KindList<MoveAxisWorld>{moveAxisWorld_},
      KindList<MoveAxisLocal>{moveAxisLocal_}, KindList<RotateLocal>{rotateLocal_}, KindList<Scale>{scale_},
      KindList<ShakePosition>{shakePosition_}, KindList<ShakeRotation>{shakeRotation_}, KindList<Jump>{jump_},
      KindList<FieldOfView>{fieldOfView_}, KindList<AnchoredPosition>{anchoredPosition_});
}

template <class F>
void TweenRegistry::forEachList(F&& f) {
    withEveryList([&](auto... lists) { (f(lists), ...); });
}

// For running() and moving(), which only read.
template <class F>
void TweenRegistry::forEachList(F&& f) const {
    const_cast<TweenRegistry*>(this)->forEachList(f);
}

template <class Kind>
std::vector<typename Kind::Record>& TweenRegistry::list() {
    std::vector<typename Kind::Record>* found = nullptr;
    withEveryList([&](auto... lists) {
        (
            [&](auto l) {
                if constexpr (std::is_same_v<decltype(l), KindList<Kind>>) found = &l.tweens;
            }(lists),
            ...);
    });
    return *found;
}

void TweenRegistry::setCapacity(size_t tweens, size_t /*sequences*/) {
    forEachList([&](auto list) { list.tweens.reserve(tweens / TweenWriters::kKinds); });
}

void TweenRegistry::clear() {
    forEachList([](auto list) { list.tweens.clear(); });
    writers_.clear();
}

size_t TweenRegistry::running() const {
    size_t n = 0;
    forEachList([&](auto list) { n += list.tweens.size(); });
    return n;
}

// A world move writes its local position through its parents' placement, so it must come
// after the tweens that started before it and place one of them, and before the later ones.
// Till some object gets a parent, targets without one keep none, so the walk up is not needed.
// The slot of a target that is gone may still name the parent it had: at worst that sends one
// advance through start order, and the walk is bounded so no chain of such slots holds it.
bool TweenRegistry::underPlacedObject() {
    if (!placements_) return false;  // no tween yet
    const Placements& placements = *placements_;
    if (SceneObject::parentLinks(placements) == checkedLinks_ && !worldUnderParent_) return false;
    checkedLinks_ = SceneObject::parentLinks(placements);
    worldUnderParent_ = false;
    constexpr int kDeepest = 64;
    auto under = [&](const auto& list) {
        for (const auto& tw : list) {
            uint32_t s = SceneObject::parentSlotAt(placements, tw.target.index);
            if (s != SceneObject::kNoSlot) worldUnderParent_ = true;
            for (int depth = 0; s != SceneObject::kNoSlot; ++depth, s = SceneObject::parentSlotAt(placements, s))
                if (depth == kDeepest || writers_.placed(s)) return true;
        }
        return false;
    };
    return under(moveWorld_) || under(moveAxisWorld_);
}

void TweenRegistry::advance(float scaledDt) {
    if (writers_.anyMixed() || underPlacedObject())
        withEveryList([&](auto... lists) { inStartOrder(Pass(lists, writers_, scaledDt)...); });
    else
        forEachList([&](auto list) { Pass(list, writers_, scaledDt).all(); });
}

bool TweenRegistry::moving(const SceneObject& object) const {
    const Widget* widget = object.getComponent<Widget>();
    bool found = false;
    forEachList([&](auto list) {
        SlotId id;
        if constexpr (std::is_same_v<decltype(list), KindList<AnchoredPosition>>)
            id = widget ? widget->id() : SlotId{};
        else if constexpr (std::is_same_v<typename decltype(list)::Kind::Target, SceneObject>)
            id = object.id();
        if (id && !found)
            found =
                std::any_of(list.tweens.begin(), list.tweens.end(), [&](const auto& tw) { return tw.target == id; });
    });
    return found;
}

template <class Kind>
typename Kind::Record& TweenRegistry::add(SlotId target, float duration) {
    typename Kind::Record& tw = list<Kind>().emplace_back();
    tw.target = target;
    tw.duration = duration > 0 ? duration : 0;
    tw.order = ++started_;
    writers_.add(Kind::kKind, Kind::kWrites, target.index);
    placements_ = &HandleTables::placementsOf(target);
    if constexpr (std::is_same_v<Kind, MoveWorld> || std::is_same_v<Kind, MoveAxisWorld>)
        if (SceneObject::parentSlotAt(*placements_, target.index) != SceneObject::kNoSlot) worldUnderParent_ = true;
    return tw;
}

void TweenRegistry::move(SceneObject& object, Vec3 end, float duration, Space space) {
    bool world = space == Space::World;
    auto& tw = world ? add<MoveWorld>(object.id(), duration) : add<MoveLocal>(object.id(), duration);
    tw.from = world ? object.position() : object.localPosition();
    tw.to = end;
}

void TweenRegistry::moveAxis(SceneObject& object, Axis axis, float end, float duration, Space space) {
    bool world = space == Space::World;
    auto& tw = world ? add<MoveAxisWorld>(object.id(), duration) : add<MoveAxisLocal>(object.id(), duration);
    tw.axis = static_cast<uint8_t>(axis);
    tw.from = axisOf(world ? object.position() : object.localPosition(), tw.axis);
    tw.to = end;
}

void TweenRegistry::rotateLocal(SceneObject& object, Vec3 eulerDegrees, float duration) {
    auto& tw = add<RotateLocal>(object.id(), duration);
    tw.from = object.localRotation();
    tw.to = Quat::euler(eulerDegrees);
}

void TweenRegistry::scale(SceneObject& object, Vec3 end, float duration) {
    auto& tw = add<Scale>(object.id(), duration);
    tw.from = object.localScale();
    tw.to = end;
}

void TweenRegistry::fieldOfView(Camera& camera, float end, float duration) {
    auto& tw = add<FieldOfView>(camera.id(), duration);
    tw.from = camera.fieldOfView;
    tw.to = end;
}

void TweenRegistry::anchoredPosition(Widget& widget, Vec2 end, float duration) {
    auto& tw = add<AnchoredPosition>(widget.id(), duration);
    tw.from = widget.anchoredPosition;
    tw.to = end;
}

template <class V>
void TweenRegistry::shake(ShakeTween<V>& tw, V rest, float strength, int vibrato, float randomness, bool fadeOut) {
    tw.rest = rest;
    tw.strength = strength;
    tw.spread = randomness;
    tw.fadeOut = fadeOut;
    tw.segments = std::max<uint16_t>(2, countOf(std::lround(static_cast<float>(vibrato) * tw.duration)));
    tw.seed = random_.nextU32();
}

void TweenRegistry::shakePosition(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    shake(add<ShakePosition>(object.id(), duration), object.localPosition(), strength, vibrato, randomness, fadeOut);
}

void TweenRegistry::shakeRotation(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    shake(add<ShakeRotation>(object.id(), duration), object.localRotation(), strength, vibrato, randomness, fadeOut);
}

void TweenRegistry::jump(SceneObject& object, Vec3 localEnd, float power, int hops, float duration) {
    auto& tw = add<Jump>(object.id(), duration);
    tw.from = object.localPosition();
    tw.to = localEnd;
    tw.power = power;
    tw.hops = countOf(hops);
}

}  // namespace hr
