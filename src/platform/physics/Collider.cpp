/*
 * Holds the fields colliders share, places their shape in the world and reports changes to the
 * physics world. onAttach has to run before onLiveChanged, which uses the world pointer without
 * testing it.
 */
#include "platform/physics/Collider.h"

#include <utility>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FieldRanges.h"
#include "platform/scene/Scene.h"

namespace hr {

void Collider::setCenter(Vec3 c) {
    center_ = c;
    changed();
}

void Collider::setTrigger(bool on) {
    trigger_ = on;
    changed();
}

void Collider::setCategory(std::string name) {
    category_ = std::move(name);
    changed();
}

FieldProblem Collider::validateCommon() const {
    if (category_ == CollisionCategories::kEverything)
        return {"category", "\"everything\" names no category (it is for masks)"};
    return outOfRange("center", center_, -kMaxLength, kMaxLength);
}

void Collider::setMask(CategoryNames categories) {
    mask_ = std::move(categories);
    changed();
}

void Collider::changed() {
    // Before attachment there is no world, and without a proxy there is nothing to refresh, so the
    // setters then just store their value.
    if (world_ && proxy_ >= 0) world_->colliderChanged(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    // A body that is disabled or inactive does not end the search; a live one further up still
    // counts.
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    const SceneObject& o = sceneObject();
    Vec3 scale = o.lossyScale();
    ColliderShape s = scaledShape(scale);
    s.rotation = o.rotation();
    // The centre is in object space, so it is scaled before it is turned and moved.
    s.center = o.position() + s.rotation * scaleComponents(scale, center_);
    return s;
}

void Collider::onAttach() {
    world_ = &scene().system<PhysicsWorld>();
    serial_ = world_->issueSerial();
}

void Collider::onLiveChanged(bool live) {
    if (live)
        world_->addCollider(*this);
    else
        world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (proxy_ >= 0) world_->removeCollider(*this);
}

}  // namespace hr
