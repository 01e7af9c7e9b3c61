/*
 * Turns each step's overlapping pairs into enter, stay and exit hooks on the behaviours of the
 * colliders' objects and of their bodies' objects. update merges the new list with touching_ and
 * queues exits, then enters, then stays. dispatch fires the queue by index, so a hook that removes
 * a collider can append exits while it runs, and fire looks each enter or stay up in touching_
 * again before telling anyone.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

using Hook = void (Behaviour::*)(Collider&);

void callBehaviours(SceneObject& o, Collider& other, Hook hook) {
    // While an object is being deactivated its behaviours may not have heard yet.
    if (o.isDestroying() || !o.activeInHierarchy()) return;
    // A live reference: a hook may shrink the list, so the loop checks the current size as well as
    // the first one.
    const auto& components = o.components();
    // Components added by a hook wait for the next step.
    for (size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!(c->type().hooks & kHookLoad)) continue;  // every behaviour type has a load hook
        auto* b = static_cast<Behaviour*>(c);
        if (b->isActiveAndEnabled()) (b->*hook)(other);
    }
}

// A collider's own object hears its contacts, and so does its body's object.
void tell(Collider& self, const ObjectRef& bodyObject, Collider& other, Hook hook) {
    SceneObject& own = self.sceneObject();
    callBehaviours(own, other, hook);
    if (SceneObject* b = bodyObject.get(); b && b != &own) callBehaviours(*b, other, hook);
}

}  // namespace

// Sorting puts repeats side by side for unique, and both the merge below and find's binary search
// rely on key order.
void ContactTracker::update(ContactPairs& current) {
    auto byKey = [](const ContactPair& l, const ContactPair& r) { return l.key() < r.key(); };
    std::sort(current.begin(), current.end(), byKey);
    current.erase(std::unique(current.begin(), current.end(),
                              [](const ContactPair& l, const ContactPair& r) { return l.key() == r.key(); }),
                  current.end());

    next_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0, j = 0;
    // With keys 3 and 5 touching and 5 and 8 current, 3 exits, 5 stays and 8 enters.
    while (i < touching_.size() || j < current.size()) {
        if (j == current.size() || (i < touching_.size() && touching_[i].key() < current[j].key())) {
            events_.push_back({Kind::Exit, touching_[i++]});
        } else if (i == touching_.size() || current[j].key() < touching_[i].key()) {
            next_.push_back(current[j++]);
            enters_.push_back({Kind::Enter, next_.back()});
        } else {
            next_.push_back(current[j++]);
            // The new pair starts with entered false, so the flag is carried over from the last
            // step.
            next_.back().entered = touching_[i++].entered;
            stays_.push_back({Kind::Stay, next_.back()});
        }
    }
    // Must come before dispatch, since fire looks for live contacts in touching_.
    touching_.swap(next_);
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    events_.insert(events_.end(), stays_.begin(), stays_.end());
    dispatch();
}

void ContactTracker::removeCollider(const Collider& c, bool hooks) {
    SlotId id = c.id();
    std::erase_if(touching_, [&](const ContactPair& p) {
        if (p.a.id() != id && p.b.id() != id) return false;
        // A contact whose enter hooks have not run ends without an exit. Enters and stays still
        // queued for it are dropped by fire, which no longer finds the pair.
        if (hooks && p.entered) events_.push_back({Kind::Exit, p});
        return true;
    });
    if (hooks) dispatch();
}

void ContactTracker::reserve(size_t contacts) {
    touching_.reserve(contacts);
    // Swapped with touching_ on each update, so both need the room.
    next_.reserve(contacts);
    events_.reserve(contacts);
    enters_.reserve(contacts);
    stays_.reserve(contacts);
}

void ContactTracker::clear() {
    touching_.clear();
    events_.clear();
}

void ContactTracker::dispatch() {
    if (dispatching_) return;  // the running dispatch reaches the new events
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];  // a hook may add events
        fire(e);
    }
    events_.clear();
    dispatching_ = false;
}

ContactPair* ContactTracker::find(uint64_t key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const ContactPair& p, uint64_t k) { return p.key() < k; });
    return it != touching_.end() && it->key() == key ? &*it : nullptr;
}

void ContactTracker::fire(const Event& e) {
    Collider* a = e.pair.a.get();
    Collider* b = e.pair.b.get();
    if (!a || !b) return;
    Hook hook = &Behaviour::triggerExit;
    if (e.kind != Kind::Exit) {
        // A hook earlier in this step may have ended the contact.
        ContactPair* live = find(e.pair.key());
        if (!live) return;
        // Set before the hooks run: one of them may remove a collider, which must then queue an
        // exit, and the erase can leave `live` pointing at another pair.
        if (e.kind == Kind::Enter) live->entered = true;
        hook = e.kind == Kind::Enter ? &Behaviour::triggerEnter : &Behaviour::triggerStay;
    }
    tell(*a, e.pair.bodyA, *b, hook);
    tell(*b, e.pair.bodyB, *a, hook);
}

}  // namespace hr
