// Components live on scene objects. Behaviours are components with hooks the engine calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Recycler.h"
#include "platform/scene/Handle.h"

namespace hr {

class Scene;
class Collider;
struct ComponentType;
struct Services;

class Component : public RecycledNew {
public:
    Component() = default;
    Component(const Component&) {}  // identity (owner, id) is never copied
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& sceneObject() const { return *owner_; }
    // Kept here so that hooks reach the scene without a trip to the owner.
    Scene& scene() const { return *scene_; }
    Services& services() const;
    const ComponentType& type() const { return *type_; }
    SlotId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Called once the component belongs to a running scene (fields may still change until the
    // next physics step or frame), when it starts or stops being active and enabled, and just
    // before it is destroyed.
    virtual void onAttach() {}
    virtual void onLiveChanged(bool /*live*/) {}
    virtual void onDestroy() {}
    // Read by nothing but the picture: an object that carries only such components, with all
    // below it, may be posed late where no picture is made (Animator).
    virtual bool drawnOnly() const { return false; }

private:
    friend class SceneObject;
    friend class Scene;
    void updateLive();

    SceneObject* owner_ = nullptr;
    Scene* scene_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool live_ = false;
    bool attached_ = false;
};

enum HookBit : uint32_t {
    kHookLoad = 1u << 0,
    kHookStart = 1u << 1,
    kHookFrame = 1u << 2,
    kHookLateFrame = 1u << 3,
    kHookPhysicsStep = 1u << 4,
};

class Behaviour : public Component {
public:
    virtual void load() {}
    virtual void start() {}
    virtual void frame() {}
    virtual void lateFrame() {}
    virtual void physicsStep() {}
    // Trigger contacts, run by the physics world on the main thread after each physics step,
    // for every overlapping pair of colliders of which one is a trigger and one belongs to a
    // body (kinematic or not). The overlaps are those of the placements after the step:
    // bodies where the step moved them, everything else where code left it. Both sides hear
    // it with the other collider: the behaviours on the collider's object and, if different,
    // on its body's object. A step runs its exits, then its enters, then its stays (one per
    // step while a pair overlaps), each in the order the colliders attached, so a run repeats
    // exactly. A hook sees what earlier hooks changed (tags, activation). A collider that is
    // deactivated or destroyed while touching ends its contacts with exits at once, or right
    // after the running hook if a hook did it.
    virtual void triggerEnter(Collider& /*other*/) {}
    virtual void triggerStay(Collider& /*other*/) {}
    virtual void triggerExit(Collider& /*other*/) {}
    virtual void pointerDown() {}
    virtual void pointerDrag() {}
    virtual void pointerUp() {}

    bool started() const { return started_; }

protected:
    // From the frame hook: no more frame hooks until `flag` reads true. The flag is looked at
    // before the frame hooks and after each one that runs, so the first frame hook that would
    // have seen it true still runs, in its place; a behaviour waiting on a flag costs nothing
    // meanwhile. Does nothing while the flag is already true.
    void sleepUntil(const bool& flag);

private:
    friend class Scene;
    // Bits, so that they and the place below fit in the room after the component's fields:
    // a behaviour without fields of its own takes one cache line.
    bool started_ : 1 = false;
    bool dormant_ : 1 = false;  // waiting to become live before its start hook
    bool dead_ : 1 = false;
    bool inFrameList_ : 1 = false;
    uint32_t sleepAt_ = 0;            // its place among the sleepers on its flag
    const bool* sleepsOn_ = nullptr;  // the flag that wakes its frame hook
    uint64_t order_ = 0;              // its key in the hook lists: when it started
};

// Which hooks a behaviour type overrides; a type without a frame hook costs nothing per frame.
template <class T>
constexpr uint32_t hookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint32_t m = kHookLoad | kHookStart;
        if (!std::is_same_v<decltype(&T::frame), decltype(&Behaviour::frame)>) m |= kHookFrame;
        if (!std::is_same_v<decltype(&T::lateFrame), decltype(&Behaviour::lateFrame)>) m |= kHookLateFrame;
        if (!std::is_same_v<decltype(&T::physicsStep), decltype(&Behaviour::physicsStep)>) m |= kHookPhysicsStep;
        return m;
    }
}

template <class T>
ComponentRef<T>::ComponentRef(const T* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        id_ = c ? c->id() : SlotId{};
    else if (auto* component = dynamic_cast<const Component*>(c))
        id_ = component->id();
}

}  // namespace hr
