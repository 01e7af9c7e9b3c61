// Generation-checked handles. A handle to a destroyed object or component reads as empty;
// nothing in the game holds a raw pointer across frames.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace hr {

class SceneObject;
class Component;

// The high byte of a generation names the tables that issued it (HandleTables), so that a
// handle always resolves in its own engine's tables.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: a default id is empty
    friend bool operator==(SlotId, SlotId) = default;
    explicit operator bool() const { return generation != 0; }
};

constexpr int kSlotTagShift = 24;
constexpr uint32_t kSlotGenerationMask = (1u << kSlotTagShift) - 1;
constexpr size_t kMaxLiveTables = size_t{1} << (32 - kSlotTagShift);

inline uint32_t slotTag(SlotId id) { return id.generation >> kSlotTagShift; }

template <class T>
struct Slot {
    T* item = nullptr;
    uint32_t generation = 1;
};

template <class T>
struct SlotView {
    const Slot<T>* slots = nullptr;
    size_t count = 0;
};

// Per object slot: its own placement stamp, its parent's slot, whether it is in its scene's list
// of moved objects, whether it ever had children (so that listing a leaf looks at nothing
// else) and whether a system watches it (so that a leaf nobody watches is not listed).
struct SlotPlacement {
    static constexpr uint32_t kNoParent = UINT32_MAX;
    uint64_t stamp = 0;
    uint32_t parent = kNoParent;
    bool listed = false;
    bool parentOfAny = false;
    bool watched = false;
};

// One engine's placements by object slot, the clock their stamps come from and the count of
// parent links made.
struct Placements {
    SlotPlacement* slots = nullptr;
    uint64_t clock = 0;
    uint64_t parentLinks = 0;
};

// One engine's slots of one kind; each engine runs on one thread.
template <class T>
class SlotTable {
public:
    SlotTable(uint32_t tag, uint32_t firstGeneration)
        : view_(views_[tag]), tag_(tag), firstGeneration_(firstGeneration) {}
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    // The item `id` names in the tables that issued it; null once it or its tables are gone.
    static T* find(SlotId id) {
        const SlotView<T>& v = views_[slotTag(id)];
        if (id.index >= v.count) return nullptr;
        const Slot<T>& s = v.slots[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

    SlotId add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, (tag_ << kSlotTagShift) | firstGeneration_});
            view_ = {slots_.data(), slots_.size()};
            // Room for every slot to be free at once: steady play, making and destroying
            // objects within the slots it has, never grows the free list.
            if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        }
        Slot<T>& s = slots_[index];
        s.item = item;
        return {index, s.generation};
    }
    void remove(SlotId id) {
        assert(get(id) && "removing a slot twice");
        Slot<T>& s = slots_[id.index];
        s.item = nullptr;
        uint32_t next = (s.generation + 1) & kSlotGenerationMask;
        s.generation = (tag_ << kSlotTagShift) | (next == 0 ? 1 : next);
        free_.push_back(id.index);
    }
    T* get(SlotId id) const { return slotTag(id) == tag_ ? find(id) : nullptr; }
    size_t size() const { return slots_.size(); }
    size_t room() const { return slots_.capacity(); }
    void reserve(size_t slots) {
        if (slots <= slots_.capacity()) return;
        slots_.reserve(slots);
        free_.reserve(slots);
        view_ = {slots_.data(), slots_.size()};
    }
    // Its handles read empty from now on (its tables are going).
    void close() { view_ = {}; }
    // The highest generation any slot has reached, without the tag.
    uint32_t topGeneration() const {
        uint32_t top = 0;
        for (const Slot<T>& s : slots_) top = std::max(top, s.generation & kSlotGenerationMask);
        return top;
    }

private:
    // What resolving a handle of one tag reads, at a fixed place: a handle resolves with no
    // more loads than a process-wide table took.
    static inline constinit std::array<SlotView<T>, kMaxLiveTables> views_{};
    SlotView<T>& view_;
    uint32_t tag_;
    uint32_t firstGeneration_;
    std::vector<Slot<T>> slots_;
    std::vector<uint32_t> free_;
};

// The slot tables one engine owns (Services holds them): objects, components and the objects'
// placements. Each live set has a tag of its own, which its handles carry in the high byte of
// their generation. When the set goes, its tag reads empty, so its handles do; a set that takes
// the tag later starts its generations above every one the old set issued.
class HandleTables {
public:
    HandleTables();
    ~HandleTables();
    HandleTables(const HandleTables&) = delete;
    HandleTables& operator=(const HandleTables&) = delete;

    SlotTable<SceneObject> objects;
    SlotTable<Component> components;

    // The placements of the tables that issued `id`.
    static Placements& placementsOf(SlotId id) { return placementsOf(slotTag(id)); }
    Placements& placements() { return placementsOf(tag_); }
    const Placements& placements() const { return placementsOf(tag_); }
    // Makes room for an object's slot and gives it a fresh placement.
    void place(uint32_t slot);
    // Room for twice the slots in use, so that play making objects beyond what its scene loaded
    // with does not grow the tables (a new engine's are empty; a retry in the same one has room).
    void keepRoom();

private:
    explicit HandleTables(std::pair<uint32_t, uint32_t> tagAndFirstGeneration);
    // The first tables of a process (the game's own) keep their placements at a place of their
    // own, so that stamping a move reads nothing by the object's tag before the clock: with
    // the clock found through the tag the tween bench ran a third slower.
    static Placements& placementsOf(uint32_t tag) {
        if (tag == 0) [[likely]]
            return first_;
        return others_[tag];
    }
    static Placements first_;
    static std::array<Placements, kMaxLiveTables> others_;

    uint32_t tag_;
    std::vector<SlotPlacement> placementSlots_;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: a handle converts from the object it names
    explicit ObjectRef(SlotId id) : id_(id) {}

    SceneObject* get() const { return SlotTable<SceneObject>::find(id_); }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const {
        SceneObject* o = get();
        assert(o && "object reference is empty: the object was destroyed or never set");
        return o;
    }
    SceneObject& operator*() const { return *operator->(); }
    SlotId id() const { return id_; }
    friend bool operator==(ObjectRef a, ObjectRef b) { return a.id_ == b.id_; }

private:
    SlotId id_;
};

class ComponentRefBase {
public:
    ComponentRefBase() = default;
    explicit ComponentRefBase(SlotId id) : id_(id) {}
    Component* getBase() const { return SlotTable<Component>::find(id_); }
    SlotId id() const { return id_; }
    friend bool operator==(ComponentRefBase a, ComponentRefBase b) { return a.id_ == b.id_; }

protected:
    SlotId id_;
};

// A handle to a component of type T; the type is checked when the handle is made. T may also
// be an interface that component types implement beside Component (found by dynamic_cast).
template <class T>
class ComponentRef : public ComponentRefBase {
public:
    ComponentRef() = default;
    ComponentRef(const T* c);  // NOLINT
    explicit ComponentRef(SlotId id) : ComponentRefBase(id) {}
    T* get() const {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(getBase());
        else
            return dynamic_cast<T*>(getBase());
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* c = get();
        assert(c && "component reference is empty: the component was destroyed or never set");
        return c;
    }
    T& operator*() const { return *operator->(); }
};

}  // namespace hr
