#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "autoplay/ScreenTaps.h"
#include "levelflow/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "ui/ScreenNames.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

constexpr float kThinkEvery = 0.2f;                   // seconds between looks at the field
constexpr float kTapPause = 1.0f;                     // a tapped button's panel takes a moment to go
constexpr float kBuyPause = 0.2f;                     // a buy button stays where it is
constexpr float kPlayPause = 0.3f;                    // the menu shrinks away at once: play is not seen twice
constexpr float kFireMargin = FieldPath::kClearance;  // grass this near fire is left alone
constexpr float kVillagerReach = 9.0f;                // a villager nearer than this is worth the detour
constexpr float kAnywhere = 1e18f;
constexpr float kFireFront = 1.5f;    // grass this much beyond the margin burns next
constexpr float kFrontBonus = 16.0f;  // and is worth a detour of 4 units
constexpr float kArrived = 0.35f;     // close enough to a zone's middle to stand
constexpr float kGiveUpAfter = 5.0f;
constexpr int kAboardToDeliver = PlayerScript::kSeats - 1;  // heads for the house with a seat still free

constexpr std::string_view kBuyOperations[] = {ops::Speedbuybtn, ops::Capacitybuybtn, ops::powerbuybtn};

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

Vec2 unit(Vec2 v) {
    const float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : Vec2{};
}

int stored(Engine& engine, std::string_view key) {
    const Store* store = engine.services().store;
    return store ? store->get(key) : 0;
}

}  // namespace

std::string_view Autoplayer::goalName() const {
    switch (goal_) {
        case Goal::Screens: return "screens";
        case Goal::Grass: return "cut";
        case Goal::Villager: return "fetch";
        case Goal::Barn: return "unload";
        case Goal::Sell: return "sell";
        case Goal::House: return "drop";
        case Goal::Gate: return "pay";
        case Goal::Idle: break;
    }
    return "idle";
}

void Autoplayer::drive(Engine& engine) {
    Input& input = engine.input();
    // The last frame's real length: the window's varies, the headless one is 1/60 s.
    const float last = engine.services().time.unscaledDeltaTime;
    const float dt = last > 0 ? last : 1.0f / 60;
    tapPause_ = std::max(0.0f, tapPause_ - dt);
    Scene* scene = engine.scene();
    if (pointerDown_) {
        input.setPointer(false, input.pointerPosition());
        pointerDown_ = false;
        tapPause_ = pauseAfterTap_;
    }
    if (!scene) return;
    buttons_.follow(*scene);
    // The screens are looked at ten times a second; a player's eyes are no quicker.
    const bool look = (lookIn_ -= dt) <= 0;
    if (look) lookIn_ = 0.1f;
    if ((look || goal_ == Goal::Screens) && useScreens(engine, *scene, look)) {
        goal_ = Goal::Screens;
        input.setStick({});
        return;
    }
    const bool planned = (thinkIn_ -= dt) <= 0 || (target_.id() != SlotId{} && !target_);
    if (planned) {
        think(engine);
        thinkIn_ = kThinkEvery;
    }
    if (!view_.vehicle) {
        input.setStick({});
        return;
    }
    if (const SceneObject* car = view_.vehicle.get()) view_.vehicleAt = ground(car->position());
    if (const SceneObject* t = target_.get()) targetAt_ = ground(t->position());
    if (planned) {
        aimAt_ = path_.plan(view_.vehicleAt, targetAt_, view_.fire, view_.solid);
        aimIsTarget_ = aimAt_ == targetAt_;
    }
    input.setStick(goal_ == Goal::Idle || !view_.stickOn ? Vec2{} : steer(dt));
}

void Autoplayer::tap(Engine& engine, const SceneObject& button, float pause) {
    engine.input().setPointer(true, tapPoint(button));
    pointerDown_ = true;
    pauseAfterTap_ = pause;
}

// True while a screen has the player's attention: a button was tapped, or one will be.
bool Autoplayer::useScreens(Engine& engine, Scene& scene, bool look) {
    if (tapPause_ > 0 || !look) return goal_ == Goal::Screens;
    // The pause panel offers Retry too: Resume comes first.
    for (std::string_view op : {ops::nextlevelbtn, ops::resumebtn, ops::retrybtn})
        if (SceneObject* b = buttons_.shown(scene, op)) {
            tap(engine, *b, kTapPause);
            return true;
        }
    if (useShop(engine, scene)) return true;
    if (SceneObject* play = buttons_.shown(scene, ops::playbtn)) {
        // The menu's buttons grow in together; the shop's may be a moment behind play's.
        if ((menuFor_ += 0.1f) < 1 && shopWanted(engine)) return true;
        menuFor_ = 0;
        newLevel();
        tap(engine, *play, kPlayPause);
        return true;
    }
    return false;
}

// In the main menu: open the shop when the gems have grown since it was last left and cover
// the cheapest price it showed then, buy the cheapest step they cover, one tap at a time, and
// close it when nothing more is in reach.
bool Autoplayer::shopWanted(Engine& engine) const {
    const int gems = stored(engine, keys::Gem);
    return gems > gemsWhenShopLeft_ && gems > 0 && gems >= cheapestSeen_;
}

bool Autoplayer::useShop(Engine& engine, Scene& scene) {
    const int gems = stored(engine, keys::Gem);
    if (!shopOpen_) {
        if (!shopWanted(engine)) return false;
        SceneObject* open = buttons_.shown(scene, ops::upgradebtn);
        if (!open) return false;
        tap(engine, *open, kTapPause);
        shopOpen_ = true;
        return true;
    }
    SceneObject* close = buttons_.shown(scene, ops::Closeupgrade);
    // Still sliding in: the panel has come to rest when its close button stands still.
    const Vec2 closeAt = close ? tapPoint(*close) : Vec2{-1, -1};
    const bool resting = close && closeAt == shopCloseAt_;
    shopCloseAt_ = closeAt;
    if (!resting) return true;
    SceneObject* cheapest = nullptr;
    int lowest = std::numeric_limits<int>::max();
    cheapestSeen_ = std::numeric_limits<int>::max();
    for (std::string_view op : kBuyOperations) {
        SceneObject* b = buttons_.shown(scene, op, true);
        const std::optional<int> price = b ? numberBeside(*b) : std::nullopt;
        if (!price) continue;
        cheapestSeen_ = std::min(cheapestSeen_, *price);
        if (*price <= gems && *price < lowest && buttons_.shown(scene, op)) lowest = *price, cheapest = b;
    }
    if (cheapest) {
        tap(engine, *cheapest, kBuyPause);
        return true;
    }
    tap(engine, *close, kTapPause);
    shopOpen_ = false;
    gemsWhenShopLeft_ = gems;
    return true;
}

void Autoplayer::newLevel() {
    unsold_ = loadBefore_ = 0;
    givenUp_.clear();
    target_ = {};
    dodgeFor_ = stillFor_ = 0;
}

void Autoplayer::think(Engine& engine) {
    const Goal before = goal_;
    if (!view_.read(*engine.scene())) {
        view_.vehicle = {};
        return;
    }
    if (view_.vehicle != vehicle_) {
        vehicle_ = view_.vehicle;
        newLevel();
    }
    const int cash = stored(engine, keys::Cash);
    const int load = stored(engine, keys::Grass);
    // Coins wait on the pile from each delivery (the hay counter going down, also when the
    // vehicle only passed through the barn's zone) until it drives through the sale zone.
    if (load < loadBefore_) unsold_ += loadBefore_ - load;
    loadBefore_ = load;
    if (view_.sale && squared(*view_.sale - view_.vehicleAt) < 0.6f * 0.6f) unsold_ = 0;

    const int price = view_.price.value_or(0);
    const bool payable = view_.gate && price > 0;
    const int worth = cash + unsold_ + load + PlayerScript::kVillagerFare * view_.passengers;
    auto go = [&](Goal g, std::optional<Vec2> at) {
        if (!at) return false;
        goal_ = g;
        target_ = {};
        targetAt_ = *at;
        return true;
    };

    if (payable && cash >= price && go(Goal::Gate, view_.gate)) return;
    if (unsold_ > 0 && (load == 0 || (payable && cash + unsold_ >= price)) && go(Goal::Sell, view_.sale)) return;
    const bool enough = payable && worth >= price;
    if (load > 0 && (view_.full || before == Goal::Barn || enough) && go(Goal::Barn, view_.barn)) return;
    if (view_.passengers > 0 && (before == Goal::House || view_.passengers >= kAboardToDeliver || enough) &&
        go(Goal::House, view_.house))
        return;
    if (view_.passengers < kAboardToDeliver && chooseTarget(Goal::Villager, kVillagerReach)) return;
    if (!view_.full && chooseTarget(Goal::Grass, kAnywhere)) return;
    // Nothing left to cut: bring in what is carried, fetch the villagers however far they are.
    if (load > 0 && go(Goal::Barn, view_.barn)) return;
    if (unsold_ > 0 && go(Goal::Sell, view_.sale)) return;
    if (view_.passengers > 0 && go(Goal::House, view_.house)) return;
    if (view_.passengers < kAboardToDeliver && chooseTarget(Goal::Villager, kAnywhere)) return;
    goal_ = Goal::Idle;
    target_ = {};
    // What was given up on may be in reach now: a villager walks, a fire burns out.
    givenUp_.clear();
}

// The nearest villager, or the nearest uncut patch or loose piece, within `reach`, away from
// fire and not given up on.
bool Autoplayer::chooseTarget(Goal goal, float reach) {
    const FieldView::Thing* best = nullptr;
    float bestScore = reach * reach;
    auto consider = [&](const FieldView::Thing& t, float bonus) {
        const float fire = view_.fireDistance(t.at, kFireMargin + kFireFront);
        if (fire < kFireMargin) return;
        // Grass the fire will reach next is cut first: it is saved, and stops the fire.
        const float score =
            squared(t.at - view_.vehicleAt) - bonus - (fire < kFireMargin + kFireFront ? kFrontBonus : 0);
        if (score >= bestScore) return;
        if (std::find(givenUp_.begin(), givenUp_.end(), t.object) != givenUp_.end()) return;
        bestScore = score, best = &t;
    };
    if (goal == Goal::Villager) {
        for (const FieldView::Thing& v : view_.villagers) consider(v, 0);
    } else {
        for (const FieldView::Thing& g : view_.grass) consider(g, 0);
        for (const FieldView::Thing& h : view_.hay) consider(h, 1.0f);  // a piece is a cut patch's worth
    }
    if (!best) return false;
    if (goal_ != goal || !(target_ == best->object)) {
        bestDistance_ = std::numeric_limits<float>::max();
        sinceCloser_ = 0;
    }
    goal_ = goal;
    target_ = best->object;
    targetAt_ = best->at;
    return true;
}

// Along the way to the target (round fire and solids). A zone's middle is stood on; a target
// that does not come nearer for a while is given up; a vehicle held up backs off sideways.
Vec2 Autoplayer::steer(float dt) {
    const Vec2 at = view_.vehicleAt;
    const Vec2 way = targetAt_ - at;
    const float distance = way.length();
    const bool zone = goal_ == Goal::Barn || goal_ == Goal::Sell || goal_ == Goal::House || goal_ == Goal::Gate;
    if (zone && distance < kArrived) {
        stillFor_ = 0;
        return {};
    }
    if (distance < bestDistance_ - 0.3f) {
        bestDistance_ = distance;
        sinceCloser_ = 0;
    } else if ((sinceCloser_ += dt) > kGiveUpAfter && target_) {
        givenUp_.push_back(target_);
        target_ = {};
        thinkIn_ = 0;
    }

    stillFor_ = squared(at - lastAt_) < 0.0004f ? stillFor_ + dt : 0;
    lastAt_ = at;
    if (dodgeFor_ > 0) {
        dodgeFor_ -= dt;
        return dodge_;
    }
    const Vec2 ahead = unit((aimIsTarget_ ? targetAt_ : aimAt_) - at);
    if (stillFor_ > 0.5f) {
        stillFor_ = 0;
        dodgeFor_ = 0.8f;
        const Vec2 side = ++dodges_ % 2 ? Vec2{-ahead.y, ahead.x} : Vec2{ahead.y, -ahead.x};
        dodge_ = unit(side - ahead * 0.5f);
        return dodge_;
    }
    return ahead;
}

}  // namespace hr
