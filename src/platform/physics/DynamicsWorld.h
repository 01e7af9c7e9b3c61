// Bullet's dynamics world: bodies and the solid colliders they collide with (walls, fences,
// the barn). Triggers never enter it, so the solver and the per-step bookkeeping see only
// the few solid things. Two solids collide only if their collision filters meet, down to
// each solid collider of a body.
#pragma once

#include <memory>

#include "platform/core/Math.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
struct btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace hr {

class DynamicsWorld {
public:
    DynamicsWorld();
    ~DynamicsWorld();
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // Room for the first steps' contacts, once the scene's bodies are in.
    void prepare();
    // One step of dt with a fixed timestep of dt.
    void step(float dt);
    Vec3 gravity() const;
    void setGravity(Vec3 g);

private:
    std::unique_ptr<btOverlapFilterCallback> filter_;  // first in, last out: the pair cache holds it
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace hr
