/*
 * Finds pairs of colliders that touch and colliders near a ray, using one tree for resting leaves
 * and one for moving ones. insert hands out a Leaf that the proxy keeps; move and settle rewrite
 * it when the leaf changes trees, and remove takes it back. The leaf counts in kinds_ must change
 * with every such step, since overlapsOf skips a tree on their word. All queries share one node
 * stack, so one must not start inside another.
 */
#include "platform/physics/ColliderTrees.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderProxy.h"

namespace hr {

namespace {

// A leaf's box grows by this much when it has to be moved, so that small moves after it fit.
constexpr float kPadding = 0.1f;

btDbvtVolume volumeOf(const ColliderShape& s) {
    Vec3 lo, hi;
    s.bounds(lo, hi);
    return btDbvtVolume::FromMM(toBullet(lo), toBullet(hi));
}

ColliderProxy& proxyOf(const btDbvtNode* n) { return *static_cast<ColliderProxy*>(n->data); }

struct OverlapQuery : btDbvt::ICollide {
    OverlapQuery(ColliderProxy& s, ColliderTrees::Overlaps& o) : self(s), out(o) {}
    ColliderProxy& self;
    ColliderTrees::Overlaps& out;
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* n) override {
        ColliderProxy& other = proxyOf(n);
        // The tree compares boxes only, so the exact shapes are tested here. p also meets its own
        // leaf; canTouch refuses it, as both sides have the same body or none.
        if (ColliderProxy::canTouch(self, other) && self.shape.overlaps(other.shape)) out.emplace_back(&self, &other);
    }
};

struct RayQuery : btDbvt::ICollide {
    explicit RayQuery(const std::function<void(ColliderProxy&)>& v) : visit(v) {}
    const std::function<void(ColliderProxy&)>& visit;
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* n) override { visit(proxyOf(n)); }
};

}  // namespace

struct ColliderTrees::Stack {
    btAlignedObjectArray<const btDbvtNode*> nodes;
};

ColliderTrees::ColliderTrees()
    : resting_(std::make_unique<btDbvt>()), moving_(std::make_unique<btDbvt>()), stack_(std::make_unique<Stack>()) {
    kinds_.reserve(32);  // a scene has a few; the first hay piece in play should not ask the heap
}

ColliderTrees::~ColliderTrees() = default;

// Kinds are added but not taken out, even at a count of 0, so the index stored in a leaf stays
// valid.
uint16_t ColliderTrees::kindOf(const ColliderProxy& p) {
    for (size_t i = 0; i < kinds_.size(); ++i) {
        const Kind& k = kinds_[i];
        if (k.trigger == p.trigger && k.filter.category == p.filter.category && k.filter.mask == p.filter.mask)
            return static_cast<uint16_t>(i);
    }
    kinds_.push_back({p.filter, p.trigger, {0, 0}});
    return static_cast<uint16_t>(kinds_.size() - 1);
}

ColliderTrees::Leaf ColliderTrees::insert(ColliderProxy& p) {
    bool moving = p.body != nullptr;
    const uint16_t kind = kindOf(p);
    ++kinds_[kind].leaves[moving];
    return {(moving ? *moving_ : *resting_).insert(volumeOf(p.shape), &p), moving, kind};
}

void ColliderTrees::move(ColliderProxy& p, Leaf& leaf) {
    btDbvtVolume v = volumeOf(p.shape);
    if (leaf.moving) {
        // Bullet leaves the tree alone while the new box still fits in the leaf's old one;
        // otherwise it pads the box and inserts the leaf again.
        moving_->update(leaf.node, v, kPadding);
        return;
    }
    resting_->remove(leaf.node);
    v.Expand(btVector3(kPadding, kPadding, kPadding));
    --kinds_[leaf.kind].leaves[0];
    ++kinds_[leaf.kind].leaves[1];
    // The old node is gone after the removal, so the caller's leaf has to take the new one.
    leaf = {moving_->insert(v, &p), true, leaf.kind};
}

void ColliderTrees::settle(ColliderProxy& p, Leaf& leaf) {
    if (!leaf.moving) return;
    moving_->remove(leaf.node);
    --kinds_[leaf.kind].leaves[1];
    ++kinds_[leaf.kind].leaves[0];
    // The box goes in without padding, since a resting leaf that moves leaves this tree anyway.
    leaf = {resting_->insert(volumeOf(p.shape), &p), false, leaf.kind};
}

// Bullet replaces the inner nodes and keeps the leaves, so node pointers held by proxies stay
// good.
void ColliderTrees::rebuildResting() { resting_->optimizeTopDown(); }

void ColliderTrees::remove(const Leaf& leaf) {
    --kinds_[leaf.kind].leaves[leaf.moving];
    (leaf.moving ? *moving_ : *resting_).remove(leaf.node);
}

void ColliderTrees::overlapsOf(ColliderProxy& p, Overlaps& out) {
    bool inTree[2] = {false, false};
    for (const Kind& k : kinds_)
        if ((p.trigger || k.trigger) && p.filter.meets(k.filter)) {
            inTree[0] = inTree[0] || k.leaves[0] > 0;
            inTree[1] = inTree[1] || k.leaves[1] > 0;
        }
    if (!inTree[0] && !inTree[1]) return;
    OverlapQuery q(p, out);
    btDbvtVolume v = volumeOf(p.shape);
    if (inTree[0]) resting_->collideTVNoStackAlloc(resting_->m_root, v, stack_->nodes, q);
    if (inTree[1]) moving_->collideTVNoStackAlloc(moving_->m_root, v, stack_->nodes, q);
}

void ColliderTrees::rayCandidates(Vec3 from, Vec3 to, const std::function<void(ColliderProxy&)>& visit) {
    btVector3 f = toBullet(from), t = toBullet(to);
    btVector3 dir = t - f;
    btScalar length = dir.length();
    if (length <= 0) return;
    dir /= length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A direction with a zero part gets a huge inverse in place of a division by 0.
        inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        // Tells the box test which of the two faces on this axis the ray reaches first.
        signs[i] = inverse[i] < 0;
    }
    RayQuery q(visit);
    // Zero offsets leave the boxes at their own size, as the ray has no thickness.
    const btVector3 pointRay(0, 0, 0);
    resting_->rayTestInternal(resting_->m_root, f, t, inverse, signs, length, pointRay, pointRay, stack_->nodes, q);
    moving_->rayTestInternal(moving_->m_root, f, t, inverse, signs, length, pointRay, pointRay, stack_->nodes, q);
}

}  // namespace hr
