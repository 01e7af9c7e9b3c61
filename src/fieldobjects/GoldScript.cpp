#include "fieldobjects/GoldScript.h"

#include "levelflow/GameState.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

void GoldScript::start() {
    goldtrailer = scene().findWithTag(tags::GoldTrailer);
    inipos = sceneObject().position();
}

void GoldScript::Randomcollect() {
    SceneObject* trailer = goldtrailer.get();
    if (!trailer) return;
    Random& random = services().random;
    const int power = random.range(1, 5);
    const float duration = random.range(0.5f, 1.0f);
    // The trailer's world position now, taken as the local end: a trailer that moves on is
    // not followed.
    services().tweens->jump(sceneObject(), trailer->position(), static_cast<float>(power), 1, duration);
}

void GoldScript::ToThisPos(SceneObject& pos) {
    SceneObject& self = sceneObject();
    TweenRegistry& tweens = *services().tweens;
    self.setParent(&pos, true);
    tweens.jump(self, {0, 1, 0}, 1, 1, 0.5f);
    tweens.scale(self, {0.5f, 0.5f, 0.5f}, 0.5f);
    tweens.scale(self, {0, 0, 0}, 1);
    if (Animator* anim = pos.getComponentInParent<Animator>()) anim->play("NewLevelBridgeAnim", 0);
}

void GoldScript::gotostartpos() { waitforstartpos(); }

Sequence GoldScript::waitforstartpos() {
    co_await wait(1);
    // The start's world position goes in as the local one: under a target it is an offset.
    sceneObject().setLocalPosition(inipos);
}

}  // namespace hr
