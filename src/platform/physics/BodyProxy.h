// One live body's Bullet side: a rigid body in the dynamics world whose compound shape holds
// the solid colliders that belong to it, placed relative to the body's object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace hr {

class DynamicsWorld;
class ColliderProxy;
class SceneObject;
class RigidBody;

class BodyProxy {
public:
    BodyProxy(RigidBody& body, DynamicsWorld& dynamics);
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    RigidBody& body;
    SceneObject& object;
    RecycledVector<ColliderProxy*> colliders;  // every collider that belongs to it
    uint64_t stamp = 0;                        // its object's placement stamp when last synced
    bool dirty = true;                         // settings or solid colliders changed

    bool built() const { return rigid_ != nullptr; }
    // Makes the Bullet body afresh from the settings and the solid colliders' shapes, at its
    // object's placement, keeping its velocities.
    void build();
    // Before a step: goes where its object is if code moved the object (a kinematic body
    // is moved this way every time), and drops velocity along frozen axes.
    void beforeStep();
    // A solid collider of the body moved relative to it.
    void childMoved(const ColliderProxy& p);
    // After a step, a dynamic body writes its placement to the object; true if it moved.
    bool writeBack();

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);

private:
    void unbuild();

    DynamicsWorld& dynamics_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    std::vector<const ColliderProxy*> children_;  // in compound order
    std::unique_ptr<btRigidBody> rigid_;
    Vec3 position_;  // the object's world placement as last synced
    Quat rotation_;
};

}  // namespace hr
