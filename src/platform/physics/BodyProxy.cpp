/*
 * Mirrors one rigid body component in Bullet and carries its placement both ways. build() gathers
 * the solid colliders into a compound and adds the body to the world; beforeStep() then passes on
 * moves made by code, and writeBack() returns the result of the step. position_, rotation_ and
 * stamp hold the placement last exchanged, so neither side takes its own change for the other's.
 * The step and velocity methods use the Bullet body unchecked, so build() must come first.
 */
#include "platform/physics/BodyProxy.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

// Bullet treats a mass of 0 as immovable, so a dynamic body is given at least this much.
constexpr float kSmallestMass = 1e-3f;

// 1 leaves an axis free and 0 stops it: with only y frozen the result is 1, 0, 1.
btVector3 freeAxes(RigidBody::Axes frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Bullet renormalises rotations every step; that noise is no turn.
bool nearlySame(Quat a, Quat b) {
    float s = dot(a, b) < 0 ? -1.0f : 1.0f;  // q and -q are the same turn
    constexpr float e = 1e-6f;
    return std::fabs(a.x - s * b.x) < e && std::fabs(a.y - s * b.y) < e && std::fabs(a.z - s * b.z) < e &&
           std::fabs(a.w - s * b.w) < e;
}

// Turns a shape's world placement into one relative to the body: a shape at 6, 1, 0 on an unturned
// body at 5, 0, 0 sits at 1, 1, 0. The conjugate is the inverse only for a unit rotation.
btTransform relativeTo(Vec3 position, Quat rotation, const ColliderShape& s) {
    Quat inv = rotation.conjugate();
    return toBullet(inv * (s.center - position), (inv * s.rotation).normalized());
}

}  // namespace

BodyProxy::BodyProxy(RigidBody& b, DynamicsWorld& dynamics) : body(b), object(b.sceneObject()), dynamics_(dynamics) {}

BodyProxy::~BodyProxy() { unbuild(); }

void BodyProxy::build() {
    // The velocities are read before unbuild() destroys the body that holds them. The first build
    // takes them from the component.
    Vec3 v = built() ? velocity() : body.velocity_;
    Vec3 w = built() ? angularVelocity() : body.angularVelocity_;
    unbuild();

    position_ = object.position();
    rotation_ = object.rotation();
    compound_ = std::make_unique<btCompoundShape>(false);
    // The body meets what any of its solid colliders meets; each part is then held to its own
    // filter (DynamicsWorld).
    CollisionFilter any{0, 0};
    for (const ColliderProxy* p : colliders) {
        if (p->trigger) continue;
        // childShapes_ owns the shapes while the compound only points to them. children_ grows in
        // step with it, so an index there is also the compound's child index.
        childShapes_.push_back(makeBulletShape(p->shape));
        setFilter(*childShapes_.back(), p->filter);
        compound_->addChildShape(relativeTo(position_, rotation_, p->shape), childShapes_.back().get());
        children_.push_back(p);
        any.category |= p->filter.category;
        any.mask |= p->filter.mask;
    }

    const bool kinematic = body.isKinematic();
    float mass = kinematic ? 0.0f : std::max(body.mass(), kSmallestMass);
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to work from, so the inertia stays zero, which Bullet takes
    // as no response to torque.
    if (!kinematic && !children_.empty()) compound_->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound_.get(), inertia);
    // Nothing rubs or bounces: a body moves exactly as the velocity it is given.
    info.m_friction = info.m_rollingFriction = info.m_spinningFriction = 0;
    info.m_restitution = 0;
    info.m_linearDamping = info.m_angularDamping = 0;
    rigid_ = std::make_unique<btRigidBody>(info);
    setFilter(*rigid_, any);
    btTransform t = toBullet(position_, rotation_);
    // There is no motion state, so the placement is set by hand. The interpolation transform must
    // match, or a new kinematic body would seem to have moved here from the origin.
    rigid_->setWorldTransform(t);
    rigid_->setInterpolationWorldTransform(t);
    if (kinematic) rigid_->setCollisionFlags(rigid_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Must be set before addRigidBody(), which gives the world's gravity to dynamic bodies without
    // this flag.
    if (!body.useGravity()) rigid_->setFlags(rigid_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The body never falls asleep, so a velocity set on a resting body takes effect without waking
    // it.
    rigid_->forceActivationState(DISABLE_DEACTIVATION);
    rigid_->setAngularFactor(freeAxes(body.frozenRotation()));
    rigid_->setLinearFactor(freeAxes(body.frozenPosition()));

    int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    int mask = kinematic ? btBroadphaseProxy::AllFilter ^
                               (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter)
                         : btBroadphaseProxy::AllFilter;
    // Without solid parts the mask is 0 and the body meets nothing, yet it still moves.
    dynamics_.bullet().addRigidBody(rigid_.get(), group, children_.empty() ? 0 : mask);
    if (!kinematic) {
        rigid_->setLinearVelocity(toBullet(v));
        rigid_->setAngularVelocity(toBullet(w));
    }
    stamp = object.placementStamp();
    dirty = false;
}

void BodyProxy::unbuild() {
    // The body leaves the world before it is freed, and it goes before the compound and the
    // compound before its child shapes, because each holds plain pointers to the next.
    if (rigid_) dynamics_.bullet().removeRigidBody(rigid_.get());
    rigid_.reset();
    compound_.reset();
    childShapes_.clear();
    children_.clear();
}

void BodyProxy::beforeStep() {
    if (uint64_t s = object.placementStamp(); s != stamp) {
        position_ = object.position();
        rotation_ = object.rotation();
        btTransform t = toBullet(position_, rotation_);
        rigid_->setWorldTransform(t);
        // A kinematic body's velocity comes from this move; a dynamic one was put here.
        if (!body.isKinematic()) rigid_->setInterpolationWorldTransform(t);
        stamp = s;
    }
    if (body.isKinematic()) return;
    RigidBody::Axes fp = body.frozenPosition(), fr = body.frozenRotation();
    // Bullet's axis factors limit forces and impulses, not a velocity set directly. With y frozen,
    // 3, 2, 0 becomes 3, 0, 0.
    if (fp.any()) rigid_->setLinearVelocity(rigid_->getLinearVelocity() * freeAxes(fp));
    if (fr.any()) rigid_->setAngularVelocity(rigid_->getAngularVelocity() * freeAxes(fr));
}

void BodyProxy::childMoved(const ColliderProxy& p) {
    auto it = std::find(children_.begin(), children_.end(), &p);
    // Triggers, and colliders added since the last build(), are not in the compound and are
    // ignored.
    if (it == children_.end()) return;
    int i = static_cast<int>(it - children_.begin());
    btTransform t = relativeTo(object.position(), object.rotation(), p.shape);
    const btTransform& old = compound_->getChildTransform(i);
    // When body and collider move together, the relative placement differs only by rounding, and
    // the compound is left alone.
    if ((t.getOrigin() - old.getOrigin()).length2() < kZeroLength &&
        nearlySame(fromBullet(t.getRotation()), fromBullet(old.getRotation())))
        return;
    compound_->updateChildTransform(i, t);
}

bool BodyProxy::writeBack() {
    if (body.isKinematic()) return false;
    const btTransform& t = rigid_->getWorldTransform();
    Vec3 p = fromBullet(t.getOrigin());
    Quat q = fromBullet(t.getRotation());
    bool moved = !(p == position_);
    // rotation_ is not updated for a turn too small to count, so a slow turn adds up until it
    // passes the limit and is written.
    bool turned = !nearlySame(q, rotation_);
    if (!moved && !turned) return false;
    if (moved) object.setPosition(position_ = p);
    if (turned) object.setRotation(rotation_ = q);
    // Read after the writes, so beforeStep() does not push this placement back into Bullet.
    stamp = object.placementStamp();
    return true;
}

Vec3 BodyProxy::velocity() const { return fromBullet(rigid_->getLinearVelocity()); }

void BodyProxy::setVelocity(Vec3 v) {
    if (!body.isKinematic()) rigid_->setLinearVelocity(toBullet(v));
}

Vec3 BodyProxy::angularVelocity() const { return fromBullet(rigid_->getAngularVelocity()); }

void BodyProxy::setAngularVelocity(Vec3 v) {
    if (!body.isKinematic()) rigid_->setAngularVelocity(toBullet(v));
}

}  // namespace hr
