#include "ui/GuideScript.h"

#include <algorithm>
#include <cmath>

#include "fieldobjects/BarnScript.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "ui/GuideParts.h"
#include "ui/ScreenMoves.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

constexpr float kArrowAhead = 4.4f;   // metres from the vehicle towards the target
constexpr float kArrowHeight = 0.9f;  // over the tufts of uncut grass
constexpr float kDegrees = 57.2957795f;
// The edge marker keeps clear of the HUD above and the thumb's quarter below.
constexpr Rect kEdgeRoom{{90, 340}, {630, 1100}};

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void GuideScript::describe(Fields<GuideScript>& f) {
    f.add("arrow", &GuideScript::arrow)
        .add("edge", &GuideScript::edge)
        .add("edgetext", &GuideScript::edgetext)
        .add("steerhint", &GuideScript::steerhint)
        .add("steerhand", &GuideScript::steerhand)
        .add("steerknob", &GuideScript::steerknob)
        .add("firsthint", &GuideScript::firsthint)
        .add("firsttext", &GuideScript::firsttext)
        .add("next", &GuideScript::next)
        .add("hand", &GuideScript::hand)
        .add("hint", &GuideScript::hint);
}

void GuideScript::start() {
    SceneObject* player = scene().findWithTag(tags::Player);
    ps = player ? player->getComponent<PlayerScript>() : nullptr;
    barn = scene().findObjectOfType<BarnScript>();
    stick = scene().findObjectOfType<Joystick>();
    zones_ = {{{NextStep::Barn, tags::BarnBuy, "UNLOAD", {}},
               {NextStep::Sale, tags::CollectGoldCoins, "SELL", {}},
               {NextStep::Gate, tags::NewLevel, "GATE", {}},
               {NextStep::House, tags::House, "HOME", {}}}};
    for (Zone& z : zones_) {
        z.object = scene().findWithTag(z.tag);
        if (const SceneObject* o = z.object.get())
            for (SceneObject* child : o->children())
                if (WorldText* sign = child->getComponent<WorldText>()) signs_.push_back(sign);
    }
    Store& store = *services().store;
    steerTaught_ = store.get(keys::SeenSteer) != 0;
    // The keys are written here (as 0, once ever) rather than first in the middle of play, and
    // the label has room for the longest text: what play writes later asks nothing of the heap.
    for (std::string_view key :
         {keys::SeenSteer, keys::SeenFire, keys::SeenVillagers, keys::SeenCrates, keys::SeenGold})
        if (store.get(key) == 0) store.set(key, 0);
    if (TextLabel* text = firsttext.get()) text->text.reserve(48);
    gatherNewThings();
    screens::switchOn(arrow, false);
    screens::switchOn(edge, false);
    screens::switchOn(steerhint, false);
    screens::switchOn(firsthint, false);
}

void GuideScript::frame() {
    const float dt = services().time.unscaledDeltaTime;
    const bool playing = UIScript::levelInPlay() && services().time.timeScale > 0;
    const NextStep step = playing ? chooseNextStep(readFacts()) : NextStep::None;
    next = stepName(step);
    placeArrow(step, dt);
    steerHint(playing ? dt : -1);
    firstTimeHints(playing ? dt : -1);
}

const GuideScript::Zone* GuideScript::zoneOf(NextStep step) const {
    for (const Zone& z : zones_)
        if (z.step == step) return &z;
    return nullptr;
}

StepFacts GuideScript::readFacts() {
    StepFacts f;
    auto there = [](const Zone& z) {
        const SceneObject* o = z.object.get();
        return o && o->activeInHierarchy() && !o->isDestroying();
    };
    f.barn = there(zones_[0]);
    f.sale = there(zones_[1]);
    f.gate = there(zones_[2]);
    f.house = there(zones_[3]);
    const Store& store = *services().store;
    f.cash = store.get(keys::Cash);
    if (const PlayerScript* v = ps.get()) {
        f.load = static_cast<int32_t>(v->Collectibles.size());
        f.room = v->capacity + v->capacitymax;
        if (const WorldText* price = v->unlocktxt.get()) f.price = PlayerScript::parsePrice(price->text);
        for (const ObjectRef& seat : v->sittingpeople)
            if (const SceneObject* s = seat.get(); s && s->compareTag(tags::PickedPeople)) ++f.passengers;
    }
    if (const BarnScript* b = barn.get()) f.coinsWaiting = b->coinsWaiting();
    // The field's patches are many: counted a few times a second.
    if (--scanCountdown_ <= 0) {
        scanCountdown_ = 15;
        fieldBare_ = scene().findWithTag(tags::Grass) == nullptr;
    }
    f.fieldBare = fieldBare_;
    if (const SceneObject* pad = zones_[0].object.get()) f.unloading = f.barn && f.load > 0 && vehicleIn(*pad);
    return f;
}

bool GuideScript::vehicleIn(const SceneObject& zone) const {
    const SceneObject* car = ps ? &ps->sceneObject() : nullptr;
    const BoxCollider* box = zone.getComponent<BoxCollider>();
    if (!car || !box) return false;
    const Vec3 local = zone.inverseTransformPoint(car->position()) - box->center();
    // The vehicle's sensor reaches out about this far from its middle: it is in the zone, and
    // the zone at work, before its middle is.
    constexpr float kReach = 1.8f;
    const Vec3 half = box->size() * 0.5f;
    return std::abs(local.x) <= half.x + kReach && std::abs(local.z) <= half.z + kReach;
}

void GuideScript::placeArrow(NextStep step, float dt) {
    const Zone* zone = zoneOf(step);
    const SceneObject* target = zone ? zone->object.get() : nullptr;
    const SceneObject* car = ps ? &ps->sceneObject() : nullptr;
    // Hidden while the player does what it asks: standing in the zone it points at.
    const bool on = target && car && !vehicleIn(*target);
    screens::switchOn(arrow, on);
    if (!on) {
        screens::switchOn(edge, false);
        return;
    }
    arrowClock_ += dt;
    const Vec3 from = car->position();
    Vec3 towards = flat(target->position() - from);
    const float distance = towards.length();
    towards = distance > 1e-3f ? towards * (1 / distance) : car->forward();
    if (SceneObject* a = arrow.get()) {
        // A slow nudge towards the target so the eye catches it.
        const float ahead = kArrowAhead + 0.35f * std::sin(arrowClock_ * 5);
        a->setPosition({from.x + towards.x * ahead, kArrowHeight, from.z + towards.z * ahead});
        a->setEulerAngles({0, std::atan2(towards.x, towards.z) * kDegrees, 0});
    }

    const std::optional<guide::CanvasPoint> seen = guide::toCanvas(scene(), target->position());
    const bool offScreen = seen && (!seen->inFront || !contains({{0, 0}, services().screen.size}, seen->at));
    screens::switchOn(edge, offScreen);
    if (!offScreen) return;
    // Behind the camera the point comes out mirrored; the target then lies below the picture.
    const Vec2 centre = kEdgeRoom.centre();
    Vec2 d = seen->at - centre;
    if (!seen->inFront) d = Vec2{-d.x, -std::abs(d.y) - 1};
    const Vec2 half = kEdgeRoom.size() * 0.5f;
    const float fit = std::min(std::abs(d.x) > 1e-3f ? half.x / std::abs(d.x) : 1e9f,
                               std::abs(d.y) > 1e-3f ? half.y / std::abs(d.y) : 1e9f);
    if (SceneObject* e = edge.get()) guide::placeWidget(*e, centre + d * std::min(fit, 1.0f));
    if (TextLabel* word = edgetext.get()) word->text = zone->word;
}

}  // namespace hr
