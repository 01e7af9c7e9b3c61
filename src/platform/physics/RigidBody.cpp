/*
 * Holds a body's settings and hands them to the physics world, which does the simulating.
 * Attaching finds the world, and going live registers the body there. Setting changes only mark it
 * for a rebuild, while velocities go straight to a body already built.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/BodyProxy.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldRanges.h"
#include "platform/scene/Scene.h"

namespace hr {

void RigidBody::describe(Fields<RigidBody>& f) {
    f.add("mass", &RigidBody::mass_)
        .add("isKinematic", &RigidBody::kinematic_)
        .add("useGravity", &RigidBody::useGravity_)
        .add("freezeRotationX", &RigidBody::freezeRotationX_)
        .add("freezeRotationY", &RigidBody::freezeRotationY_)
        .add("freezeRotationZ", &RigidBody::freezeRotationZ_)
        .add("freezePositionX", &RigidBody::freezePositionX_)
        .add("freezePositionY", &RigidBody::freezePositionY_)
        .add("freezePositionZ", &RigidBody::freezePositionZ_);
}

FieldProblem RigidBody::validate(const ComponentRegistry&) const {
    // Zero passes a range that starts at 0, so it is refused here; written as a negation, the test
    // refuses NaN too.
    if (!(mass_ > 0)) return {"mass", "must be above 0"};
    return outOfRange("mass", mass_, 0, 1e6f);
}

// world_ and proxy_ keep their defaults, so a copy is unregistered until it attaches and goes live
// itself; sharing proxy_ would let it remove the source's body.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass_(o.mass_),
      kinematic_(o.kinematic_),
      useGravity_(o.useGravity_),
      freezeRotationX_(o.freezeRotationX_),
      freezeRotationY_(o.freezeRotationY_),
      freezeRotationZ_(o.freezeRotationZ_),
      freezePositionX_(o.freezePositionX_),
      freezePositionY_(o.freezePositionY_),
      freezePositionZ_(o.freezePositionZ_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_) {}

Vec3 RigidBody::velocity() const {
    if (BodyProxy* p = world_ ? world_->builtBody(*this) : nullptr) return p->velocity();
    return velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    // Kept even when a built body takes it, since velocity() falls back to this field while none
    // is built.
    velocity_ = v;
    if (BodyProxy* p = world_ ? world_->builtBody(*this) : nullptr) p->setVelocity(v);
}

Vec3 RigidBody::angularVelocity() const {
    if (BodyProxy* p = world_ ? world_->builtBody(*this) : nullptr) return p->angularVelocity();
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 v) {
    angularVelocity_ = v;
    if (BodyProxy* p = world_ ? world_->builtBody(*this) : nullptr) p->setAngularVelocity(v);
}

void RigidBody::setKinematic(bool on) {
    kinematic_ = on;
    changed();
}

void RigidBody::setMass(float kg) {
    mass_ = kg;
    changed();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}

void RigidBody::setFrozenRotation(Axes a) {
    freezeRotationX_ = a.x;
    freezeRotationY_ = a.y;
    freezeRotationZ_ = a.z;
    changed();
}

void RigidBody::setFrozenPosition(Axes a) {
    freezePositionX_ = a.x;
    freezePositionY_ = a.y;
    freezePositionZ_ = a.z;
    changed();
}

void RigidBody::changed() {
    // Several changes between steps cost one rebuild, made at the start of the next fixed step.
    if (world_) world_->bodyChanged(*this);
}

void RigidBody::onAttach() { world_ = &scene().system<PhysicsWorld>(); }

void RigidBody::onLiveChanged(bool live) {
    if (live)
        world_->addBody(*this);
    else
        world_->removeBody(*this);
}

void RigidBody::onDestroy() {
    // removeBody resets proxy_ to -1, so a body already taken out is skipped.
    if (proxy_ >= 0) world_->removeBody(*this);
}

}  // namespace hr
