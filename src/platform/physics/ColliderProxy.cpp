/*
 * Puts one collider into the collider trees and, when it is solid and has no body, into the
 * dynamics world as a static object. build() starts over from nothing, while place() moves what is
 * there and keeps its size. The trees read the shape from this proxy, so it is stored before they
 * are called.
 */
#include "platform/physics/ColliderProxy.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"

namespace hr {

ColliderProxy::ColliderProxy(Collider& c, ColliderTrees& trees, DynamicsWorld& dynamics)
    : collider(c), object(c.sceneObject()), trees_(trees), dynamics_(dynamics) {}

ColliderProxy::~ColliderProxy() { unbuild(); }

void ColliderProxy::build(const ColliderShape& s, bool isTrigger, BodyProxy* owner) {
    unbuild();
    shape = s;
    trigger = isTrigger;
    body = owner;
    leaf_ = trees_.insert(*this);
    if (!trigger && !body) {
        bulletShape_ = makeBulletShape(s);
        // The filter is no parameter of build(): it has to be set on the proxy beforehand, or the
        // old one is copied.
        setFilter(*bulletShape_, filter);
        solid_ = std::make_unique<btCollisionObject>();
        setFilter(*solid_, filter);
        solid_->setCollisionShape(bulletShape_.get());
        solid_->setWorldTransform(toBullet(s.center, s.rotation));
        solid_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        solid_->forceActivationState(ISLAND_SLEEPING);
        dynamics_.bullet().addCollisionObject(solid_.get(), btBroadphaseProxy::StaticFilter,
                                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    dirty = false;
}

void ColliderProxy::place(const ColliderShape& s) {
    shape = s;
    trees_.move(*this, leaf_);
    if (solid_) {
        solid_->setWorldTransform(toBullet(s.center, s.rotation));
        // A static object is moved by hand here, so its broadphase box is refreshed with it.
        dynamics_.bullet().updateSingleAabb(solid_.get());
    }
}

void ColliderProxy::settle() { trees_.settle(*this, leaf_); }

void ColliderProxy::unbuild() {
    // The world and the trees let go first, as both refer to what is cleared below. The emptied
    // leaf makes built() false.
    if (solid_) dynamics_.bullet().removeCollisionObject(solid_.get());
    if (leaf_) trees_.remove(leaf_);
    leaf_ = {};
    solid_.reset();
    bulletShape_.reset();
}

}  // namespace hr
