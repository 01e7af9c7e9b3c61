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

// One engine's slots of one kind; the game runs each engine on one thread.
template <class T>
class SlotTable {
public:
    constexpr SlotTable(uint32_t tag, uint32_t firstGeneration)
        : tag_(tag << kSlotTagShift), firstGeneration_(firstGeneration) {}
    // The tables of the engine that issued `id`.
    static SlotTable& of(SlotId id);

    SlotId add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, tag_ | firstGeneration_});
        }
        Slot& s = slots_[index];
        s.item = item;
        return {index, s.generation};
    }
    void remove(SlotId id) {
        assert(get(id) && "removing a slot twice");
        Slot& s = slots_[id.index];
        s.item = nullptr;
        uint32_t next = (s.generation + 1) & kSlotGenerationMask;
        s.generation = tag_ | (next == 0 ? 1 : next);
        free_.push_back(id.index);
    }
    T* get(SlotId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }
    // The highest generation any slot has reached, without the tag.
    uint32_t topGeneration() const {
        uint32_t top = 0;
        for (const Slot& s : slots_) top = std::max(top, s.generation & kSlotGenerationMask);
        return top;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
    };
    uint32_t tag_;
    uint32_t firstGeneration_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Per object slot: its own placement stamp, its parent's slot, whether it is in its scene's list
// of moved objects and whether it ever had children (so that listing a leaf looks at nothing
// else).
struct SlotPlacement {
    static constexpr uint32_t kNoParent = UINT32_MAX;
    uint64_t stamp = 0;
    uint32_t parent = kNoParent;
    bool listed = false;
    bool parentOfAny = false;
};

// The slot tables one engine owns (Services holds them): objects, components and the objects'
// placement stamps. Each live set has a tag of its own, which its handles carry; when the set
// goes its tag names an empty set, so its handles read empty, and a set that takes the tag
// later starts its generations above every one the old set issued.
class HandleTables {
public:
    static constexpr size_t kMaxLive = 1u << (32 - kSlotTagShift);

    HandleTables();
    ~HandleTables();
    HandleTables(const HandleTables&) = delete;
    HandleTables& operator=(const HandleTables&) = delete;

    static HandleTables& of(SlotId id);

    SlotTable<SceneObject> objects;
    SlotTable<Component> components;
    std::vector<SlotPlacement> placements;  // by object slot
    uint64_t placementClock = 0;

private:
    friend struct HandleDirectory;
    struct Empty {};
    constexpr explicit HandleTables(Empty) : objects(0, 1), components(0, 1), tag_(kMaxLive) {}
    explicit HandleTables(std::pair<uint32_t, uint32_t> tagAndFirstGeneration);
    uint32_t tag_;
};

// Where a handle's tag leads. Only making and ending a set of tables writes it (under a lock);
// resolving a handle reads one entry.
struct HandleDirectory {
    static HandleTables none;
    static std::array<HandleTables*, HandleTables::kMaxLive> tables;
    // Takes the lowest free tag for `owner`; returns it with the first generation its slots get.
    static std::pair<uint32_t, uint32_t> claim(HandleTables* owner);
    static void release(const HandleTables& owner);
};

inline HandleTables& HandleTables::of(SlotId id) { return *HandleDirectory::tables[id.generation >> kSlotTagShift]; }

template <class T>
SlotTable<T>& SlotTable<T>::of(SlotId id) {
    HandleTables& tables = HandleTables::of(id);
    if constexpr (std::is_same_v<T, SceneObject>)
        return tables.objects;
    else
        return tables.components;
}

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: a handle converts from the object it names
    explicit ObjectRef(SlotId id) : id_(id) {}

    SceneObject* get() const { return SlotTable<SceneObject>::of(id_).get(id_); }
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
    Component* getBase() const { return SlotTable<Component>::of(id_).get(id_); }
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
