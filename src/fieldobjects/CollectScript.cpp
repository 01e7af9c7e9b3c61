/*
 * Carries one piece from the field to the barn: touching the player's vehicle offers it for
 * loading, and ToThisPos later drops it into the barn and takes one off the stored Grass count.
 */
#include "fieldobjects/CollectScript.h"

#include "fieldobjects/FieldVehicle.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

void CollectScript::jump(Vec3 thispos) { services().tweens->jump(sceneObject(), thispos, 2, 1, 0.5f); }

void CollectScript::triggerEnter(Collider& other) {
    SceneObject& self = sceneObject();
    if (!self.compareTag(tags::RedHay) && !self.compareTag(tags::Mushroom)) return;
    if (!other.sceneObject().compareTag(tags::Player)) return;
    // Reported on every contact, loaded or not: the vehicle decides whether it has room.
    if (FieldVehicle* vehicle = other.sceneObject().getComponent<FieldVehicle>()) vehicle->addthisitem(self);
}

void CollectScript::ToThisPos(SceneObject& pos) {
    SceneObject& self = sceneObject();
    // The parent is set first because the scale, rotation and hop target that follow are local to
    // it.
    self.setParent(&pos, true);
    self.setLocalScale(scaleFor(self));
    self.setLocalRotation(Quat{});
    services().tweens->jump(self, {0, 2, 0}, 2, 1, 0.2f);
    if (Animator* anim = pos.getComponent<Animator>()) anim->play("BarnAnim", 0);
    Store& store = *services().store;
    store.add(keys::Grass, -1);
    // The count has already dropped by now; the piece itself stays about 0.8 s after its 0.2 s hop
    // ends.
    scene().destroy(self, 1.0f);
}

Vec3 CollectScript::scaleFor(const SceneObject& piece) {
    return piece.compareTag(tags::Mushroom) ? Vec3{0.2f, 0.06f, 0.25f} : Vec3{1.5f, 1, 1};
}

}  // namespace hr
