// One live collider's Bullet side: its leaf in the collider trees (every collider has one, for
// contacts and rays) and, for a solid collider without a body, its object in the dynamics
// world. Solid colliders of a body are children of the body's compound instead (BodyProxy).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Recycler.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ColliderTrees.h"
#include "platform/physics/CollisionFilter.h"

class btCollisionShape;
class btCollisionObject;

namespace hr {

class BodyProxy;
class DynamicsWorld;
class Collider;
class SceneObject;

class ColliderProxy : public RecycledNew {
public:
    ColliderProxy(Collider& collider, ColliderTrees& trees, DynamicsWorld& dynamics);
    ~ColliderProxy();
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    Collider& collider;
    SceneObject& object;
    BodyProxy* body = nullptr;  // the body it belongs to, if any
    ColliderShape shape;        // where it is, as of its last placement
    bool trigger = false;
    CollisionFilter filter;  // as the world read it from the collider's names
    bool dirty = true;       // fields or body changed: build again before use

    bool built() const { return bool(leaf_); }
    // Makes the Bullet objects afresh.
    void build(const ColliderShape& s, bool isTrigger, BodyProxy* owner);
    // Moves the Bullet objects to a shape of the same size.
    void place(const ColliderShape& s);
    void unbuild();
    // A collider without a body that moved is kept among the moving until it settles.
    bool movingWithoutBody() const { return leaf_.moving && !body; }
    void settle();

    // Whether the two could report a trigger contact: one is a trigger, one has a body, they
    // are not parts of the same body, and they meet.
    static bool canTouch(const ColliderProxy& a, const ColliderProxy& b) {
        return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body && a.filter.meets(b.filter);
    }

private:
    ColliderTrees& trees_;
    DynamicsWorld& dynamics_;
    ColliderTrees::Leaf leaf_;
    std::unique_ptr<btCollisionShape> bulletShape_;  // solid ones only
    std::unique_ptr<btCollisionObject> solid_;
};

}  // namespace hr
