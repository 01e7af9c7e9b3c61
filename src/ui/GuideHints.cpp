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
#include "platform/render/WorldText.h"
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

// Metres from the vehicle: near enough to count as met. Fire must come closer to be news.
constexpr float kMeetDistance = 10;
constexpr float kFireNear = 6;
// A label once up stays this long at least, so it is read, and then goes with its thing.
constexpr float kMinLabelTime = 1.5f;

// Where the label may sit, from the top of the picture down: the first that covers no zone
// sign. A sign is taken as this far around the point it stands on.
constexpr std::array<float, 3> kLabelSlots{-196, -330, -470};
constexpr Vec2 kSignHalf{170, 70};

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

bool GuideScript::meets(const SceneObject& thing, float within) const {
    if (!ps || thing.isDestroying() || thing.compareTag(tags::PickedPeople)) return false;
    const Vec3 car = ps->sceneObject().position(), at = thing.position();
    if (Vec3{at.x - car.x, 0, at.z - car.z}.length() > within) return false;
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

bool GuideScript::meetsAny(size_t kind) const {
    // Standing in fire is meeting it, wherever the camera looks.
    if (kind == 0 && ps && ps->strikeWarning()) return true;
    for (const ObjectRef& ref : candidates_[kind]) {
        const SceneObject* o = ref.get();
        if (!o || !o->activeInHierarchy() || (kind == 0 && !o->compareTag(tags::BurningGrass))) continue;
        if (meets(*o, kind == 0 ? kFireNear : kMeetDistance)) return true;
    }
    return false;
}

bool GuideScript::fitsTheArrow(size_t kind) const {
    // Fire is told at once; the others only while the arrow asks for nothing else, so that the
    // label never contradicts it (a villager's ride while the full trailer waits for the barn).
    return kind == 0 || next == "none" || (kind == 1 && next == "house");
}

std::optional<size_t> GuideScript::newThingMet() const {
    const Store& store = *services().store;
    for (size_t i = 0; i < kNewThings.size(); ++i) {
        if (store.get(kNewThings[i].key) != 0) continue;
        if (fitsTheArrow(i) && meetsAny(i)) return i;
    }
    return std::nullopt;
}

void GuideScript::placeLabel() {
    SceneObject* label = firsthint.get();
    Widget* w = label ? label->getComponent<Widget>() : nullptr;
    if (!w) return;
    auto coversASign = [&] {
        const Rect box = widgetLayoutRect(*label);
        const Rect room{box.min - kSignHalf, box.max + kSignHalf};
        for (const ComponentRef<WorldText>& sign : signs_) {
            const WorldText* t = sign.get();
            if (!t || !t->sceneObject().activeInHierarchy()) continue;
            // The board's middle, where its word is drawn.
            const auto p = guide::toCanvas(scene(), t->sceneObject().transformPoint(t->offset));
            if (p && p->inFront && contains(room, p->at)) return true;
        }
        return false;
    };
    if (label->activeSelf() && !coversASign()) return;  // where it is, while it covers nothing: no jumping
    for (float y : kLabelSlots) {
        w->anchoredPosition.y = y;
        if (!coversASign()) return;
    }
    w->anchoredPosition.y = kLabelSlots[0];  // signs everywhere: the top, where the eye goes
}

void GuideScript::firstTimeHints(float dt) {
    auto takeDown = [&] {
        screens::switchOn(firsthint, false);
        hint.clear();
        labelLeft_ = 0;
    };
    if (dt < 0) {  // not in play: a label waits for the next time
        takeDown();
        return;
    }
    labelLeft_ = std::max(0.0f, labelLeft_ - dt);
    if (!hint.empty() && (labelLeft_ <= 0 || !fitsTheArrow(shownKind_))) takeDown();
    // Met: near the vehicle and in the picture. Looked for a few times a second.
    if (--meetCountdown_ > 0) return;
    meetCountdown_ = 15;
    if (!hint.empty()) {
        // Read for a moment at least, then the label goes with its thing out of the picture.
        if (labelLeft_ > kLabelTime - kMinLabelTime || meetsAny(shownKind_)) {
            placeLabel();
            return;
        }
        takeDown();
    }
    if (hand) return;  // one lesson at a time: steering first
    const std::optional<size_t> met = newThingMet();
    if (!met) return;
    const NewThing& thing = kNewThings[*met];
    services().store->set(thing.key, 1);
    if (TextLabel* text = firsttext.get()) text->text = thing.label;
    screens::switchOn(firsthint, true);
    placeLabel();
    labelLeft_ = kLabelTime;
    hint = thing.name;
    shownKind_ = *met;
}

}  // namespace hr
