// The guide's hints: the hand over the stick until the first drag (and again after a while
// without steering, in that level), and one label the first time a level brings fire,
// villagers, crates or gold pieces into view. The store remembers each, so it is shown once.
#include <algorithm>
#include <cmath>

#include "fieldobjects/GoldScript.h"
#include "fieldobjects/ObjectDrag.h"
#include "fieldobjects/PeopleScript.h"
#include "grass/GrassScript.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"
#include "ui/GuideParts.h"
#include "ui/GuideScript.h"
#include "ui/ScreenMoves.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

// In the order of GuideScript::candidates_.
struct NewThing {
    std::string_view key;
    std::string_view name;  // the hint as the trace shows it
    std::string_view label;
};
constexpr std::array<NewThing, 4> kNewThings{{
    {keys::SeenFire, "fire", "Fire hurts: keep clear"},
    {keys::SeenVillagers, "villagers", "Give villagers a ride home"},
    {keys::SeenCrates, "crates", "Drag crates onto their pads"},
    {keys::SeenGold, "gold", "Drive over GOLD"},
}};

constexpr float kMeetDistance = 14;  // metres: near enough to count as met

// The hand's sweep across the stick, canvas pixels either side of its centre.
constexpr float kSweep = 110;

}  // namespace

bool GuideScript::steering() const {
    const Joystick* j = stick.get();
    return j && (j->dragging || j->horizontal != 0 || j->vertical != 0);
}

void GuideScript::steerHint(float dt) {
    if (steering()) {
        if (!steerTaught_ && !steeredYet_) services().store->set(keys::SeenSteer, 1);
        steeredYet_ = true;
        idle_ = 0;
    } else if (dt > 0) {
        idle_ += dt;
    }
    hand = !steerTaught_ && dt >= 0 && (!steeredYet_ || idle_ >= kIdleBeforeHand);
    screens::switchOn(steerhint, hand);
    if (!hand) {
        handClock_ = 0;
        return;
    }
    // The finger sweeps left and right across the faint stick, dragging the knob with it.
    handClock_ += dt;
    const float swing = std::sin(handClock_ * 2.2f) * kSweep;
    auto slide = [](ObjectRef part, float x) {
        if (Widget* w = part ? part->getComponent<Widget>() : nullptr) w->anchoredPosition.x = x;
    };
    slide(steerhand, swing);
    slide(steerknob, swing * 0.8f);
}

bool GuideScript::meets(const SceneObject& thing) const {
    if (!ps || thing.isDestroying() || thing.compareTag(tags::PickedPeople)) return false;
    const Vec3 car = ps->sceneObject().position(), at = thing.position();
    if (Vec3{at.x - car.x, 0, at.z - car.z}.length() > kMeetDistance) return false;
    const std::optional<guide::CanvasPoint> p = guide::toCanvas(scene(), at);
    return p && p->inFront && contains({{0, 0}, services().screen.size}, p->at);
}

void GuideScript::gatherNewThings() {
    // What can bring each new thing stands in the scene from the start: the patches (any may
    // catch fire), the villagers, the crates, the gold pieces.
    auto gather = [&]<class T>(std::vector<ObjectRef>& out) {
        std::vector<T*> found;
        scene().findObjectsOfType(found);
        for (T* t : found) out.push_back(&t->sceneObject());
    };
    gather.template operator()<GrassScript>(candidates_[0]);
    gather.template operator()<PeopleScript>(candidates_[1]);
    gather.template operator()<ObjectDrag>(candidates_[2]);
    gather.template operator()<GoldScript>(candidates_[3]);
}

void GuideScript::lookForNewThings() {
    const Store& store = *services().store;
    for (size_t i = 0; i < kNewThings.size(); ++i) {
        const std::string_view key = kNewThings[i].key;
        if (store.get(key) != 0 || std::find(newThings_.begin(), newThings_.end(), key) != newThings_.end()) continue;
        for (const ObjectRef& ref : candidates_[i]) {
            const SceneObject* o = ref.get();
            if (!o || !o->activeInHierarchy() || (i == 0 && !o->compareTag(tags::BurningGrass))) continue;
            if (!meets(*o)) continue;
            newThings_.push_back(key);
            break;
        }
    }
}

void GuideScript::firstTimeHints(float dt) {
    if (dt < 0) {  // not in play: a label waits for the next time
        screens::switchOn(firsthint, false);
        hint.clear();
        labelLeft_ = 0;
        return;
    }
    Store& store = *services().store;
    // Met: near the vehicle and in the picture. Looked for a few times a second.
    if (--meetCountdown_ <= 0) {
        meetCountdown_ = 15;
        lookForNewThings();
    }

    if (labelLeft_ > 0) {
        labelLeft_ -= dt;
        if (labelLeft_ > 0) return;
        screens::switchOn(firsthint, false);
        hint.clear();
    }
    if (newThings_.empty() || hand) return;  // one lesson at a time: steering first
    const std::string_view key = newThings_.front();
    newThings_.erase(newThings_.begin());
    for (const NewThing& thing : kNewThings)
        if (thing.key == key) {
            store.set(key, 1);
            if (TextLabel* text = firsttext.get()) text->text = thing.label;
            screens::switchOn(firsthint, true);
            labelLeft_ = kLabelTime;
            hint = thing.name;
        }
}

}  // namespace hr
