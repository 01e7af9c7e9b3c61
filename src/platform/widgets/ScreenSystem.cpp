#include "platform/widgets/ScreenSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/widgets/ButtonCall.h"
#include "platform/widgets/TouchTargets.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

// The nearest live Button or Joystick on the hit object or above it: an icon inside a button
// is part of the button, but a panel that takes the pointer ends the search.
struct HitOwner {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
};

HitOwner ownerOfHit(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        if (auto* j = o->getComponent<Joystick>(); j && j->isActiveAndEnabled()) return {nullptr, j};
        if (auto* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) return {b, nullptr};
        if (o != hit && takesPointer(*o)) break;
    }
    return {};
}

void setAxes(Joystick& j, Vec2 v) {
    j.horizontal = std::clamp(v.x, -1.0f, 1.0f);
    j.vertical = std::clamp(v.y, -1.0f, 1.0f);
}

}  // namespace

bool movingWithItsScreen(const SceneObject& button, const TweenRegistry* tweens) {
    if (!tweens) return false;
    for (const SceneObject* o = &button; o; o = o->parent())
        if (tweens->moving(*o)) return true;
    return false;
}

bool takesTapNow(const Button& button, const TweenRegistry* tweens) {
    return button.interactable && (button.tapWhileMoving || !movingWithItsScreen(button.sceneObject(), tweens));
}

void ScreenSystem::frame(float) { route(); }

void ScreenSystem::route() {
    Services& services = scene_.services();
    if (routedFrame_ == services.time.frameCount && routedFrame_ != 0) return;
    routedFrame_ = services.time.frameCount;
    if (!checkedTargets_) {
        checkedTargets_ = true;
        warnSmallTouchTargets(scene_, services.log);
    }
    if (!services.notices.empty()) showNotices();
    if (!services.input) return;
    Input& input = *services.input;
    if (input.pointerPressed()) press(input);
    if (capturing_) input.consumePointer();
    steer(input);
    if (input.pointerReleased()) release(input);
}

void ScreenSystem::press(Input& input) {
    pressed_ = {};
    dragged_ = {};
    SceneObject* hit = topWidgetAt(scene_, input.pointerPosition());
    capturing_ = hit != nullptr;
    if (!hit) return;
    HitOwner owner = ownerOfHit(hit);
    if (Joystick* j = owner.joystick) {
        // The stick floats: its centre goes where the finger lands.
        dragged_ = j;
        j->dragging = true;
        j->centre = input.pointerPosition();
    } else if (Button* b = owner.button; b && takesTapNow(*b, scene_.services().tweens)) {
        pressed_ = b;
        b->pressed = true;
    }
}

void ScreenSystem::release(Input& input) {
    if (Joystick* j = dragged_.get()) {
        j->dragging = false;
        setAxes(*j, {});
    }
    dragged_ = {};
    if (Button* b = pressed_.get()) {
        b->pressed = false;
        SceneObject* hit = topWidgetAt(scene_, input.pointerPosition());
        if (ownerOfHit(hit).button == b && takesTapNow(*b, scene_.services().tweens))
            callButtonOperation(*b, scene_.services().log);
    }
    pressed_ = {};
    capturing_ = false;
}

void ScreenSystem::steer(Input& input) {
    findJoysticks();
    Joystick* dragged = dragged_.get();
    if (dragged && !dragged->isActiveAndEnabled()) {
        dragged->dragging = false;
        dragged_ = {};
        dragged = nullptr;
    }
    for (const ComponentRef<Joystick>& ref : joysticks_) {
        Joystick* j = ref.get();
        if (!j) continue;
        if (!j->isActiveAndEnabled()) {
            setAxes(*j, {});
        } else if (j == dragged) {
            Vec2 v = (input.pointerPosition() - j->centre) * (j->radius > 0 ? 1.0f / j->radius : 0.0f);
            float len = v.length();
            setAxes(*j, len > 1 ? v * (1.0f / len) : v);
        } else {
            setAxes(*j, input.stick());
        }
    }
}

void ScreenSystem::showNotices() {
    // A scene without screens (the loading scene) leaves them for the next one.
    if (!scene_.findObjectOfType<Widget>()) return;
    std::vector<std::string>& notices = scene_.services().notices;
    for (size_t i = 0; i < notices.size(); ++i) {
        SceneObject& o = scene_.create("Notice");
        Widget& w = o.addComponent<Widget>();
        w.anchorMin = w.anchorMax = w.pivot = {0.5f, 1};
        w.anchoredPosition = {0, -300 - 110 * static_cast<float>(i)};
        w.size = {680, 100};
        // A label alone lets the pointer through to whatever lies below it.
        TextLabel& label = o.addComponent<TextLabel>();
        label.text = std::move(notices[i]);
        label.fontSize = 36;
        label.color = {1, 0.85f, 0.55f, 1};
        scene_.destroy(o, kNoticeSeconds);
    }
    notices.clear();
}

void Joystick::onAttach() {
    if (auto* screens = scene().findSystem<ScreenSystem>()) screens->joysticksChanged();
}

void Joystick::onDestroy() {
    if (auto* screens = scene().findSystem<ScreenSystem>()) screens->joysticksChanged();
}

void ScreenSystem::findJoysticks() {
    // Gathered again only when a joystick comes or goes, and then by type identity, so that a
    // field of thousands of patches costs little. A system made after its scene's joysticks
    // gathers them on its first frame.
    if (joysticksKnown_) return;
    joysticksKnown_ = true;
    joysticks_.clear();
    const ComponentType& joystick = componentType<Joystick>();
    for (SceneObject* o : scene_.objects())
        for (const auto& c : o->components())
            if (&c->type() == &joystick && !o->isDestroying()) joysticks_.emplace_back(static_cast<Joystick*>(c.get()));
}

}  // namespace hr
