#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/BodyProxy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/physics/ColliderTrees.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace hr {

namespace {
// Rays longer than this are cut to it; nothing in a level is further away.
constexpr float kLongestRay = 1e5f;
// A collider without a body that stood still this many steps rejoins the resting ones.
constexpr int kSettleSteps = 25;
// Room made at load for the first steps' contacts, which would otherwise grow their lists.
constexpr size_t kFirstContacts = 64;

// Removes in constant time without keeping order: taking index 1 from a, b, c, d leaves a, d, c.
// The caller must correct the index stored for the element that moved into slot i.
template <class T>
void swapRemove(std::vector<T>& list, size_t i) {
    if (i + 1 != list.size()) list[i] = std::move(list.back());
    list.pop_back();
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), dynamics_(std::make_unique<DynamicsWorld>()), trees_(std::make_unique<ColliderTrees>()) {
    scene_.followPlacements();
}

PhysicsWorld::~PhysicsWorld() {
    contacts_.clear();
    // The components may outlive this world; with -1 their later remove and change calls return at
    // once.
    for (auto& p : colliders_) p->collider.proxy_ = -1;
    for (auto& b : bodies_) b->body.proxy_ = -1;
    colliders_.clear();
    bodies_.clear();
}

// Colliders ------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    c.proxy_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(std::make_unique<ColliderProxy>(c, *trees_, *dynamics_));
    watch_.push_back({c.sceneObject().id().index});
    link(watch_.size() - 1);
    // Room for every collider to move and settle without the lists growing in play.
    moved_.reserve(watch_.capacity());
    settling_.reserve(watch_.capacity());
    pending_.push_back(colliders_.back().get());
}

void PhysicsWorld::link(size_t proxy) {
    uint32_t slot = watch_[proxy].slot;
    if (firstBySlot_.size() <= slot) firstBySlot_.resize(slot + 1, -1);
    watch_[proxy].next = firstBySlot_[slot];
    firstBySlot_[slot] = static_cast<int32_t>(proxy);
    SceneObject::watchSlot(scene_.services().handles.placements(), slot, true);
}

void PhysicsWorld::unlink(size_t proxy) {
    uint32_t slot = watch_[proxy].slot;
    int32_t* at = &firstBySlot_[slot];
    while (*at != static_cast<int32_t>(proxy)) at = &watch_[static_cast<size_t>(*at)].next;
    *at = watch_[proxy].next;
    if (firstBySlot_[slot] < 0) SceneObject::watchSlot(scene_.services().handles.placements(), slot, false);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.proxy_ < 0) return;
    ColliderProxy* p = colliders_[c.proxy_].get();
    if (BodyProxy* b = p->body) {
        std::erase(b->colliders, p);
        if (!p->trigger) b->dirty = true;
    }
    std::erase(pending_, p);
    size_t i = static_cast<size_t>(c.proxy_);
    if (watch_[i].settling) std::erase(settling_, p);
    unlink(i);
    const size_t last = colliders_.size() - 1;
    if (i != last) unlink(last);
    swapRemove(colliders_, i);
    swapRemove(watch_, i);
    if (i != last) {
        link(i);
        colliders_[i]->collider.proxy_ = static_cast<int32_t>(i);
    }
    c.proxy_ = -1;
    // Last, since exit hooks may add or remove colliders themselves.
    contacts_.removeCollider(c, !scene_.unloading());
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.proxy_ >= 0) markDirty(*colliders_[c.proxy_]);
}

void PhysicsWorld::markDirty(ColliderProxy& p) {
    // The flag keeps a proxy from being queued twice, however many changes come before the next
    // build.
    if (p.dirty) return;
    p.dirty = true;
    pending_.push_back(&p);
}

// Walks from the collider's own object towards the root, so the nearest active body with a proxy
// wins. Bodies without a proxy are passed over, and null means the collider is static.
BodyProxy* PhysicsWorld::bodyOf(const Collider& c) const {
    const ComponentType& bodyType = componentType<RigidBody>();
    for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (&comp->type() == &bodyType && comp->isActiveAndEnabled()) {
                int32_t i = static_cast<const RigidBody&>(*comp).proxy_;
                if (i >= 0) return bodies_[i].get();
            }
    return nullptr;
}

void PhysicsWorld::place(ColliderProxy& p) {
    ColliderShape shape = p.collider.worldShape();
    BodyProxy* owner = bodyOf(p.collider);
    // A trigger only needs its new size in the trees; a solid one needs a new Bullet shape.
    bool resized = !shape.sameSize(p.shape) && !p.collider.isTrigger();
    // A full build is for changed settings, a new owner, a first build or a resized solid; a mere
    // change of placement takes the cheaper path below.
    if (p.dirty || owner != p.body || !p.built() || resized) {
        if (p.dirty) {
            // Past 32 categories a scene has no bits left; content cannot see that per collider.
            std::string problem;
            p.filter = categories_.filter(p.collider.category(), p.collider.mask(), problem);
            if (!problem.empty())
                scene_.services().log.write("physics: " + std::string(p.collider.type().name) + " on \"" +
                                            p.object.name() + "\": " + problem);
        }
        // p.body is still the old owner here. Leaving its list even when the owner stays the same
        // keeps the push_back below from listing the collider twice.
        if (p.body) {
            std::erase(p.body->colliders, &p);
            if (!p.trigger) p.body->dirty = true;
        }
        p.build(shape, p.collider.isTrigger(), owner);
        if (owner) {
            owner->colliders.push_back(&p);
            if (!p.trigger) owner->dirty = true;
        }
    } else {
        p.place(shape);
        if (owner && !p.trigger) owner->childMoved(p);
    }
    placed(p);
}

void PhysicsWorld::placed(ColliderProxy& p) {
    Watch& w = watch_[p.collider.proxy_];
    w.stamp = p.object.placementStamp();
    w.still = p.movingWithoutBody() ? 0 : -1;
    w.placedAt = steps_;
    if (w.still == 0 && !w.settling) {
        w.settling = true;
        settling_.push_back(&p);
    }
}

// Bodies ---------------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& b) {
    b.proxy_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(std::make_unique<BodyProxy>(b, *dynamics_));
    markSubtree(b.sceneObject());
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.proxy_ < 0) return;
    BodyProxy& proxy = *bodies_[b.proxy_];
    for (ColliderProxy* p : proxy.colliders) {
        // Cleared before the body proxy is destroyed, since place would otherwise reach into it.
        // Being dirty, the collider then looks for another body further up.
        p->body = nullptr;
        markDirty(*p);
    }
    size_t i = static_cast<size_t>(b.proxy_);
    swapRemove(bodies_, i);
    if (i < bodies_.size()) bodies_[i]->body.proxy_ = static_cast<int32_t>(i);
    b.proxy_ = -1;
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (b.proxy_ >= 0) bodies_[b.proxy_]->dirty = true;
}

BodyProxy* PhysicsWorld::builtBody(const RigidBody& b) const {
    if (b.proxy_ < 0 || !bodies_[b.proxy_]->built()) return nullptr;
    return bodies_[b.proxy_].get();
}

// Colliders below a new body may now belong to it.
void PhysicsWorld::markSubtree(SceneObject& root) {
    for (const auto& comp : root.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->proxy_ >= 0) markDirty(*colliders_[c->proxy_]);
    for (SceneObject* child : root.children()) markSubtree(*child);
}

void PhysicsWorld::buildPending() {
    // Placing can mark no other collider dirty, so the list stays as it is meanwhile.
    for (ColliderProxy* p : pending_)
        if (p->dirty) place(*p);
    pending_.clear();
}

// The step -------------------------------------------------------------------------------

// What the first step would build: every collider in its trees, every body in Bullet.
void PhysicsWorld::sceneStarted() {
    buildPending();
    trees_->rebuildResting();
    for (auto& b : bodies_)
        if (b->dirty) b->build();
    dynamics_->prepare();
    overlaps_.reserve(kFirstContacts);
    pairs_.reserve(kFirstContacts);
    contacts_.reserve(kFirstContacts);
}

// The colliders of the objects the scene listed as moved, placed again in proxy order (the
// order a look at every collider would have taken).
void PhysicsWorld::placeMoved() {
    moved_.clear();
    RecycledVector<uint32_t>& slots = scene_.movedSlots();
    Placements& placements = scene_.services().handles.placements();
    SceneObject::takeMoved(placements, slots.data(), slots.size());
    for (uint32_t slot : slots) {
        if (slot < firstBySlot_.size())
            for (int32_t i = firstBySlot_[slot]; i >= 0; i = watch_[static_cast<size_t>(i)].next) moved_.push_back(i);
    }
    slots.clear();
    if (!std::is_sorted(moved_.begin(), moved_.end())) std::sort(moved_.begin(), moved_.end());
    for (int32_t i : moved_) {
        const Watch& w = watch_[static_cast<size_t>(i)];
        if (SceneObject::placementStampAt(placements, w.slot) != w.stamp) place(*colliders_[static_cast<size_t>(i)]);
    }
}

// Colliders without a body that were not placed this step count it; still long enough, they
// rejoin the resting ones.
void PhysicsWorld::settleStill() {
    for (size_t k = 0; k < settling_.size();) {
        ColliderProxy* p = settling_[k];
        Watch& w = watch_[static_cast<size_t>(p->collider.proxy_)];
        if (w.still >= 0 && w.placedAt != steps_ && ++w.still > kSettleSteps) {
            p->settle();
            w.still = -1;
        }
        if (w.still >= 0) {
            ++k;
            continue;
        }
        w.settling = false;
        settling_[k] = settling_.back();
        settling_.pop_back();
    }
}

void PhysicsWorld::fixedStep(float dt) {
    buildPending();
    ++steps_;  // what buildPending placed counts as placed before this step
    placeMoved();
    settleStill();
    for (auto& b : bodies_) {
        if (b->dirty) b->build();
        b->beforeStep();
    }

    if (!bodies_.empty()) dynamics_->step(dt);

    // Only the picture blends between steps.
    const bool pictures = scene_.services().pictures;
    for (auto& b : bodies_) {
        if (b->writeBack())
            for (ColliderProxy* p : b->colliders) {
                p->place(p->collider.worldShape());
                placed(*p);
            }
        if (pictures && !b->body.isKinematic()) scene_.stepBlend().stepped(b->object);
    }

    findContacts();
}

// Only colliders of bodies are looked up, so two static ones never make a pair. Two colliders of
// different bodies can find each other from both sides; ordering by serial gives both finds the
// same key, and the tracker drops the repeat. Serials 7 and 4 become first 4, second 7 either way.
void PhysicsWorld::findContacts() {
    overlaps_.clear();
    for (auto& b : bodies_)
        for (ColliderProxy* p : b->colliders) trees_->overlapsOf(*p, overlaps_);
    pairs_.clear();
    for (auto [x, y] : overlaps_) {
        if (!ColliderProxy::canTouch(*x, *y)) continue;
        if (x->collider.serial_ > y->collider.serial_) std::swap(x, y);
        ContactPair& pair = pairs_.emplace_back();
        pair.first = x->collider.serial_;
        pair.second = y->collider.serial_;
        pair.a = &x->collider;
        pair.b = &y->collider;
        if (x->body) pair.bodyA = &x->body->object;
        if (y->body) pair.bodyB = &y->body->object;
    }
    contacts_.update(pairs_);
}

// Queries --------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    Vec3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is turned away too.
    if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    // Also turns an infinite distance into a finite end point for the tree walk.
    maxDistance = std::min(maxDistance, kLongestRay);
    // Lets the ray see colliders added or changed since the last step. One whose object has only
    // moved is still tested where it was last placed.
    buildPending();

    struct Query {
        Vec3 origin, dir;
        float maxDistance;
        std::optional<RayHit> best;
        uint32_t bestSerial = 0;
    } q{origin, dir, maxDistance, std::nullopt};
    trees_->rayCandidates(origin, origin + dir * maxDistance, [&q](ColliderProxy& p) {
        if (p.shape.contains(q.origin)) return;
        // The best distance so far becomes the limit, so farther shapes drop out early while one
        // at the same distance can still reach the tie rule.
        auto hit = p.shape.ray(q.origin, q.dir, q.best ? q.best->distance : q.maxDistance);
        if (!hit) return;
        // Equal distances go to the collider attached first, so the answer never depends on
        // the tree's order.
        uint32_t serial = p.collider.serial_;
        if (q.best &&
            (hit->distance > q.best->distance || (hit->distance == q.best->distance && serial > q.bestSerial)))
            return;
        q.best = RayHit{&p.collider, &p.object, q.origin + q.dir * hit->distance, hit->normal, hit->distance};
        q.bestSerial = serial;
    });
    return q.best;
}

Vec3 PhysicsWorld::gravity() const { return dynamics_->gravity(); }

void PhysicsWorld::setGravity(Vec3 g) { dynamics_->setGravity(g); }

}  // namespace hr
