// The physics of one scene, made by the first collider or body that attaches. Colliders and
// bodies are built once the scene has started (sceneStarted), or else at the first step.
//
// Each fixed step, after the physics-step hooks:
//  1. colliders whose object moved (its placement stamp changed, by code, a tween, a parent or
//     a re-parenting) or whose fields changed are placed again; bodies whose object was moved
//     by code go there, kinematic bodies follow their object;
//  2. one Bullet step of dt;
//  3. dynamic bodies write their placement back to their objects;
//  4. contacts are found among the colliders where they now are and the trigger hooks run
//     (the contract is at Behaviour::triggerEnter).
// Colliders whose collision filters do not meet (CollisionFilter.h) neither collide nor report
// contacts.
// A collider that did not move costs nothing: the scene lists the objects that moved.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ContactTracker.h"
#include "platform/scene/SceneSystem.h"

namespace hr {

class BodyProxy;
class ColliderTrees;
class DynamicsWorld;
class Collider;
class ColliderProxy;
class SceneObject;
class RigidBody;
class Scene;

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void sceneStarted() override;
    void fixedStep(float dt) override;

    // The first collider along the ray within maxDistance, trigger volumes and every category
    // included. A collider that contains the origin is passed over, so a patch casting from its
    // own centre finds its neighbours. Colliders are where the last step placed them; ones
    // added or changed since are placed now.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    size_t colliderCount() const { return colliders_.size(); }
    size_t contactCount() const { return contacts_.touching(); }

    // Component side.
    uint32_t issueSerial() { return ++serials_; }
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void bodyChanged(RigidBody& b);
    BodyProxy* builtBody(const RigidBody& b) const;

private:
    void place(ColliderProxy& p);
    void placed(ColliderProxy& p);
    void buildPending();
    void markDirty(ColliderProxy& p);
    void markSubtree(SceneObject& root);
    void link(size_t proxy);
    void unlink(size_t proxy);
    void placeMoved();
    void settleStill();
    BodyProxy* bodyOf(const Collider& c) const;
    void findContacts();

    Scene& scene_;
    std::unique_ptr<DynamicsWorld> dynamics_;  // both outlive the proxies below
    std::unique_ptr<ColliderTrees> trees_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    // One entry per proxy at the same index: which object it follows and where it was placed.
    struct Watch {
        uint32_t slot;          // the object's, for its placement stamp
        uint64_t stamp = 0;     // the object's placement stamp when the collider was last placed
        int still = -1;         // steps a collider without a body has not moved; -1 when resting
        uint64_t placedAt = 0;  // the step it was last placed in
        int32_t next = -1;      // the next proxy on the same object
        bool settling = false;  // in settling_
    };
    std::vector<Watch> watch_;
    std::vector<int32_t> firstBySlot_;      // an object slot's first proxy, or -1
    RecycledVector<int32_t> moved_;         // proxies of the objects that moved, this step
    std::vector<ColliderProxy*> settling_;  // moving without a body, till they stand still
    uint64_t steps_ = 0;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    RecycledVector<ColliderProxy*> pending_;  // dirty ones, built before a ray query
    ContactTracker contacts_;
    CollisionCategories categories_;
    RecycledVector<std::pair<ColliderProxy*, ColliderProxy*>> overlaps_;  // ColliderTrees::Overlaps
    ContactPairs pairs_;
    uint32_t serials_ = 0;
};

}  // namespace hr
