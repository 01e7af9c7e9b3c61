// Where every collider is, for trigger contacts and rays: two bounding-volume trees (Bullet's
// btDbvt). The resting tree holds colliders without a body that have not moved lately (the
// field's patches); the moving tree holds colliders of bodies and the others while they move
// (hay pieces in flight), so that moving one means re-inserting into a small tree. Each step
// every body collider looks up what its box touches in both; nothing else is tested, so
// resting patches cost nothing until something with a body comes near. Boxes in the moving
// tree are padded so that small moves cost nothing; the exact shapes decide every contact and
// ray hit. A look-up skips a tree in which nothing could touch the collider at all (a hay
// piece above a field of patches that wait for the vehicle's sensor): each tree counts its
// leaves by kind (filter and trigger).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/physics/CollisionFilter.h"

struct btDbvt;
struct btDbvtNode;

namespace hr {

class ColliderProxy;

class ColliderTrees {
public:
    ColliderTrees();
    ~ColliderTrees();
    ColliderTrees(const ColliderTrees&) = delete;
    ColliderTrees& operator=(const ColliderTrees&) = delete;

    struct Leaf {
        btDbvtNode* node = nullptr;
        bool moving = false;  // which tree holds it
        uint16_t kind = 0;    // as it was when it joined: a changed filter joins again
        explicit operator bool() const { return node != nullptr; }
    };
    // A collider of a body goes into the moving tree, any other into the resting one.
    Leaf insert(ColliderProxy& p);
    // Refreshes the leaf for the proxy's new shape; a resting leaf joins the moving tree.
    void move(ColliderProxy& p, Leaf& leaf);
    // Back into the resting tree, for a collider without a body that stopped moving.
    void settle(ColliderProxy& p, Leaf& leaf);
    void remove(const Leaf& leaf);
    // Builds the resting tree again from its leaves, top down: one insert after another makes
    // a deep tree of a field laid out in rows, which every ray then walks.
    void rebuildResting();

    // Colliders that could touch p (ColliderProxy::canTouch) and whose shapes overlap its
    // shape; a pair may come twice.
    using Overlaps = RecycledVector<std::pair<ColliderProxy*, ColliderProxy*>>;
    void overlapsOf(ColliderProxy& p, Overlaps& out);
    // Every collider whose padded box the segment crosses.
    void rayCandidates(Vec3 from, Vec3 to, const std::function<void(ColliderProxy&)>& visit);

private:
    struct Kind {
        CollisionFilter filter;
        bool trigger;
        uint32_t leaves[2];  // in the resting tree, in the moving one
    };
    uint16_t kindOf(const ColliderProxy& p);

    std::vector<Kind> kinds_;
    std::unique_ptr<btDbvt> resting_;
    std::unique_ptr<btDbvt> moving_;
    struct Stack;
    std::unique_ptr<Stack> stack_;  // reused by every query
};

}  // namespace hr
