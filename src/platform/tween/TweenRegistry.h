// The tween registry: every running tween, advanced once per frame by scaled time.
//
// A tween starts when it is made, with its start value read then, and eases out to its end
// value, which the last advance writes exactly. Tweens on the same property run alongside
// and write in the order they were started, so the later one wins. A tween whose object or
// component is destroyed ends quietly. Times are scaled seconds; a duration of 0 (or less)
// writes the end value at the next advance.
//
// Each kind has its own list in start order, and the lists are advanced one after another.
// That writes what going through all tweens in start order writes, as long as no property of
// an object is written by tweens of two kinds and no world move's object sits under an object
// a tween places; an advance where either holds goes through every list at once in start order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWriters.h"

namespace hr {

class SceneObject;
class Camera;
class Widget;

enum class Space : uint8_t { World, Local };
enum class Axis : uint8_t { X, Y, Z };

class TweenRegistry {
public:
    static constexpr uint64_t kDefaultSeed = 1;

    // Capacity is a hint, shared out evenly among the kinds' lists: a list grows past its share
    // and drops nothing. There are no tween sequences; their count is taken for the game code
    // that sets both at once.
    void setCapacity(size_t tweens, size_t sequences);
    // Room to follow tweens on objects of this many slots without growing.
    void keepRoomForSlots(size_t slots) { writers_.reserve(slots); }
    void clear();
    void advance(float scaledDt);
    // Tweens not yet finished; one whose target is gone leaves at the next advance.
    size_t running() const;
    // Whether a running tween places the object: moves, turns, scales, shakes or hops it, or
    // slides its widget.
    bool moving(const SceneObject& object) const;
    // Shake directions come from this generator, so a seeded run shakes the same every time.
    void reseed(uint64_t seed) { random_.reseed(seed); }

    void move(SceneObject& object, Vec3 end, float duration, Space space = Space::World);
    // One axis of the position; the other two stay free for other tweens and scripts.
    void moveAxis(SceneObject& object, Axis axis, float end, float duration, Space space = Space::World);
    void moveX(SceneObject& o, float end, float duration, Space space = Space::World) {
        moveAxis(o, Axis::X, end, duration, space);
    }
    void moveY(SceneObject& o, float end, float duration, Space space = Space::World) {
        moveAxis(o, Axis::Y, end, duration, space);
    }
    void moveZ(SceneObject& o, float end, float duration, Space space = Space::World) {
        moveAxis(o, Axis::Z, end, duration, space);
    }
    // Turns the local rotation along the shorter arc to the given Euler angles (degrees).
    void rotateLocal(SceneObject& object, Vec3 eulerDegrees, float duration);
    void scale(SceneObject& object, Vec3 end, float duration);
    void fieldOfView(Camera& camera, float end, float duration);
    void anchoredPosition(Widget& widget, Vec2 end, float duration);

    // Shakes of the local position (strength in units) or local rotation (strength in degrees
    // on each axis) that end where they started. vibrato: shakes per second (at least two
    // over the whole shake); randomness: 0..180 degrees that a shake may turn off the line of
    // the one before; fadeOut: the strength falls to nothing by the end.
    void shakePosition(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut = true);
    void shakeRotation(SceneObject& object, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut = true);

    // Moves the local position to localEnd in `hops` hops, each rising `power` above the
    // straight path (local up), and lands exactly on localEnd. hops < 1 moves without hopping.
    void jump(SceneObject& object, Vec3 localEnd, float power, int hops, float duration);

private:
    template <class Kind>
    typename Kind::Record& add(SlotId target, float duration);
    template <class Kind>
    std::vector<typename Kind::Record>& list();
    template <class F>
    void withEveryList(F&& f);
    template <class F>
    void forEachList(F&& f);
    template <class F>
    void forEachList(F&& f) const;
    template <class V>
    void shake(ShakeTween<V>& tw, V rest, float strength, int vibrato, float randomness, bool fadeOut);
    bool underPlacedObject();

    std::vector<EasedTween<Vec3>> moveWorld_, moveLocal_, scale_;
    std::vector<AxisTween> moveAxisWorld_, moveAxisLocal_;
    std::vector<EasedTween<Quat>> rotateLocal_;
    std::vector<ShakeTween<Vec3>> shakePosition_;
    std::vector<ShakeTween<Quat>> shakeRotation_;
    std::vector<JumpTween> jump_;
    std::vector<EasedTween<float>> fieldOfView_;
    std::vector<EasedTween<Vec2>> anchoredPosition_;
    TweenWriters writers_;
    uint64_t started_ = 0;
    // What underPlacedObject last saw: SceneObject::parentLinks, and whether a world move's
    // target had a parent (or has been given a tween since that has).
    uint64_t checkedLinks_ = UINT64_MAX;
    bool worldUnderParent_ = false;
    // The placements of the engine whose objects the tweens move (their targets' tag).
    const Placements* placements_ = nullptr;
    Random random_{kDefaultSeed};
};

}  // namespace hr
