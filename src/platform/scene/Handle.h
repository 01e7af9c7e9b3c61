// Generation-checked handles. A handle to a destroyed object or component reads as empty;
// nothing in the game holds a raw pointer across frames.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace hr {

class SceneObject;
class Component;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: a default id is empty
    friend bool operator==(SlotId, SlotId) = default;
    explicit operator bool() const { return generation != 0; }
};

// Process-wide slot table; the game runs on one thread.
template <class T>
class SlotTable {
public:
    static SlotTable& instance() {
        static SlotTable table;
        return table;
    }
    SlotId add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.item = item;
        return {index, s.generation};
    }
    void remove(SlotId id) {
        assert(get(id) && "removing a slot twice");
        Slot& s = slots_[id.index];
        s.item = nullptr;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }
    T* get(SlotId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: a handle converts from the object it names
    explicit ObjectRef(SlotId id) : id_(id) {}

    SceneObject* get() const { return SlotTable<SceneObject>::instance().get(id_); }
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
    Component* getBase() const { return SlotTable<Component>::instance().get(id_); }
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
