// Trigger contacts from a diff: each step's overlapping pairs, sorted by the colliders' attach
// order, against the last step's. Pairs only here are exits, pairs only in this step are
// enters, pairs in both are stays. The hook contract is written at Behaviour::triggerEnter.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Handle.h"

namespace hr {

struct ContactPair {
    uint32_t first = 0, second = 0;  // collider serials, first < second
    ComponentRef<Collider> a, b;     // a is the collider with serial `first`
    ObjectRef bodyA, bodyB;          // the objects of their bodies; empty for a static collider
    bool entered = false;            // its enter hooks have run

    uint64_t key() const { return (uint64_t(first) << 32) | second; }
};

// The lists of contacts grow as the cargo fills: their room is recycled.
using ContactPairs = RecycledVector<ContactPair>;

class ContactTracker {
public:
    // This step's overlapping pairs, in any order and possibly repeated; runs the hooks.
    void update(ContactPairs& current);
    // Ends the contacts of a collider that leaves the world. Its exit hooks run at once, or
    // after the hook that is running; none while a scene unloads (hooks == false).
    void removeCollider(const Collider& c, bool hooks);
    size_t touching() const { return touching_.size(); }
    void clear();
    // Room for this many contacts without growing.
    void reserve(size_t contacts);

private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        ContactPair pair;
    };
    void dispatch();
    void fire(const Event& e);
    ContactPair* find(uint64_t key);

    ContactPairs touching_;  // sorted by key
    ContactPairs next_;
    RecycledVector<Event> events_, enters_, stays_;
    bool dispatching_ = false;
};

}  // namespace hr
