/*
 * Hops the token for 1 s to where the target stands at the call, then shrinks it in 0.5 s, with
 * destruction delayed 1 s so the shrink can finish.
 */
#include "fieldobjects/CashScript.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

void CashScript::gotothisplace(SceneObject& pos) { waitforgo(pos.ref()); }

Sequence CashScript::waitforgo(ObjectRef position) {
    if (SceneObject* target = position.get()) services().tweens->jump(sceneObject(), target->position(), 2, 1, 1.0f);
    co_await wait(1.0f);

    services().tweens->scale(sceneObject(), {0, 0, 0}, 0.5f);
    scene().destroy(sceneObject(), 1.0f);
}

}  // namespace hr
