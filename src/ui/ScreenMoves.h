// Small moves the screens and the shop share: switching an object, scaling it and sliding a
// panel, each doing nothing where the scene left the reference empty.
#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr::screens {

inline void switchOn(ObjectRef object, bool on) {
    if (SceneObject* o = object.get()) o->setActive(on);
}

inline void switchJoystick(const ComponentRef<Joystick>& stick, bool on) {
    if (Joystick* j = stick.get()) j->setEnabled(on);
}

inline void scaleTo(TweenRegistry& tweens, ObjectRef object, Vec3 scale, float duration) {
    if (SceneObject* o = object.get()) tweens.scale(*o, scale, duration);
}

inline void slideYTo(TweenRegistry& tweens, ObjectRef object, float y, float duration) {
    if (Widget* w = object ? object->getComponent<Widget>() : nullptr)
        tweens.anchoredPosition(*w, {w->anchoredPosition.x, y}, duration);
}

}  // namespace hr::screens
