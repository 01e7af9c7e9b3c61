// The upgrade shop: the restore step of the start hook, opening and closing the shop, and
// buying the next step of a track with gems.
#include <initializer_list>

#include "levelflow/CameraFollow.h"
#include "levelflow/RigPoses.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Camera.h"
#include "platform/store/Store.h"
#include "ui/ScreenMoves.h"
#include "ui/UIScript.h"
#include "ui/UpgradeTables.h"
#include "vehicle/PlayerScript.h"

namespace hr {

using namespace screens;

namespace {

constexpr float kShopOpenY = -50;
constexpr float kShopClosedY = -1500;
constexpr float kMoveTime = 1;

// The words on a buy button besides its grey.
constexpr const char* kCanBuy = "BUY";
constexpr const char* kTooFewGems = "NOT ENOUGH";
constexpr const char* kAllBought = "ALL BOUGHT";

// Null both for an empty camera reference and for a camera without a CameraFollow.
CameraFollow* rigOf(const ObjectRef& cam) { return cam ? cam->getComponent<CameraFollow>() : nullptr; }

// A track may have fewer images than steps: an index past the end does nothing. Negative indexes
// are not checked; callers pass 0 to 7.
void unlock(const std::vector<ComponentRef<Image>>& steps, int index, const std::string& sprite) {
    if (index < static_cast<int>(steps.size()))
        if (Image* image = steps[index].get()) image->sprite = sprite;
}

}  // namespace

// The pointers are looked up afresh on each call and are null where the scene left a reference
// empty, so callers test them and use them at once. steps refers to the member list itself, not to
// a copy.
UIScript::TrackParts UIScript::partsOf(Track track) {
    switch (track) {
        case Track::Speed: return {keys::Speed, speedtxt.get(), speedsprites, speedbuy.get()};
        case Track::Capacity: return {keys::Capacity, capaciytext.get(), capacitysprites, capacitybuy.get()};
        case Track::Power: break;
    }
    return {keys::Power, powertext.get(), powersprites, powerbuy.get()};
}

void UIScript::restore(Track track) {
    TrackParts parts = partsOf(track);
    const int32_t s = services().store->get(parts.key);
    // A step outside 0 to 8 would index past the tables, so the vehicle, price label and images
    // keep what the scene gave them.
    if (s < 0 || s > upgrades::kMaxStep) return;
    writeValues(track, s, false);
    if (parts.price) parts.price->text = upgrades::priceLabel(s);
    // A stored 3 on the Capacity track gives 40 and 20 pieces, the price label "70" and images 0,
    // 1 and 2 unlocked.
    for (int i = 0; i < s; ++i) unlock(parts.steps, i, unlockedsprite);
}

void UIScript::upgradebtn() {
    if (CameraFollow* rig = rigOf(cam)) rig->dontfollow = true;
    showMenuBehindShop(false);
    waitforupgrade();
    buttonFeedback();
    showBuyButtons();
}

Sequence UIScript::waitforupgrade() {
    TweenRegistry& tweens = *services().tweens;
    if (SceneObject* camera = cam.get()) {
        tweens.move(*camera, startPlace_ + rig::kShop, kMoveTime);
        tweens.rotateLocal(*camera, {35, 0, 0}, kMoveTime);
        if (Camera* lens = camera->getComponent<Camera>()) tweens.fieldOfView(*lens, 25, kMoveTime);
    }
    if (SceneObject* vehicle = player.get()) {
        tweens.move(*vehicle, startPlace_ + Vec3{0, 0.15f, 0}, kMoveTime);
        tweens.rotateLocal(*vehicle, {0, -90, 0}, kMoveTime);
    }
    const int closings = shopClosings_;
    co_await wait(kMoveTime);

    if (closings == shopClosings_) slideYTo(tweens, upgrademenu, kShopOpenY, kMoveTime);
}

void UIScript::Closeupgrade() {
    TweenRegistry& tweens = *services().tweens;
    if (SceneObject* vehicle = player.get()) {
        tweens.move(*vehicle, startPlace_, kMoveTime);
        tweens.rotateLocal(*vehicle, startTurn_, kMoveTime);
    }
    // Back to the start of play's framing, which the rig holds once it follows again.
    if (SceneObject* camera = cam.get()) {
        CameraFollow* rig = rigOf(cam);
        tweens.move(*camera, startPlace_ + rig::kDriving, kMoveTime);
        tweens.rotateLocal(*camera, rig ? rig->playRotation().toEuler() : Vec3{35, 0, 0}, kMoveTime);
        if (Camera* lens = camera->getComponent<Camera>())
            tweens.fieldOfView(*lens, rig ? rig->playFieldOfView() : 60, kMoveTime);
    }
    slideYTo(tweens, upgrademenu, kShopClosedY, kMoveTime);
    ++shopClosings_;
    showMenuBehindShop(true);
    if (CameraFollow* rig = rigOf(cam)) rig->dontfollow = false;
    buttonFeedback();
}

// While it shrinks or grows its buttons take no tap, so a tap on Play while the shop opens or
// closes does nothing, and once shrunk nothing of it is under the finger.
void UIScript::showMenuBehindShop(bool shown) {
    TweenRegistry& tweens = *services().tweens;
    const Vec3 scale = shown ? Vec3{1, 1, 1} : Vec3{0, 0, 0};
    scaleTo(tweens, MainMenuSceneui, scale, kMoveTime);
    if (TextLabel* label = levelnumber.get()) tweens.scale(label->sceneObject(), scale, kMoveTime);
}

// Re-arms the shop. buy() leaves buttonb set whenever it gets past its first check, so nothing
// more can be bought until this operation is called.
void UIScript::buybtnbool() { buttonb = false; }

void UIScript::Speedbuybtn() { buy(Track::Speed); }

void UIScript::Capacitybuybtn() { buy(Track::Capacity); }

void UIScript::powerbuybtn() { buy(Track::Power); }

void UIScript::buy(Track track) {
    if (buttonb) return;
    TrackParts parts = partsOf(track);
    Store& store = *services().store;
    for (int k = 0; k < upgrades::kMaxStep; ++k) {
        const int32_t gem = store.get(keys::Gem);
        if (gem >= upgrades::kPrice[k] && store.get(parts.key) == k && !buttonb) {
            // The gems and the step reach the file in one commit: never one without the other.
            Store::Transaction together(store);
            store.add(keys::Gem, -upgrades::kPrice[k]);
            writeValues(track, k + 1, true);
            if (parts.price) parts.price->text = upgrades::priceLabel(k + 1);
            unlock(parts.steps, k, unlockedsprite);
            store.set(parts.key, k + 1);
            buttonb = true;
            PlayerScript* vehicle = ps.get();
            if (ParticleEffect* fx = vehicle ? vehicle->upgradefx.get() : nullptr) fx->play();
            if (AudioSource* audio = sceneObject().getComponent<AudioSource>()) audio->playOneShot(buybtnsfx);
            services().haptics->play(HapticPattern::RigidImpact);
        }
    }
    buttonb = true;
    showBuyButtons();  // fewer gems: other tracks may be out of reach now
}

// step must lie in 0 to 8 and is not checked here: restore() tests its stored value first, and
// buy() passes 1 to 8.
void UIScript::writeValues(Track track, int step, bool purchase) {
    PlayerScript* vehicle = ps.get();
    if (!vehicle) return;
    switch (track) {
        case Track::Speed: {
            const upgrades::SpeedStep& v = upgrades::kSpeed[step];
            vehicle->movespeed = vehicle->inimovespeed = v.speed;
            vehicle->rotatespeed = vehicle->inirotatespeed = v.turning;
            break;
        }
        case Track::Capacity: {
            const upgrades::CapacityStep& v = upgrades::kCapacity[step];
            vehicle->capacity = v.capacity;
            vehicle->capacitymax = v.capacitymax;
            break;
        }
        case Track::Power: {
            const upgrades::PowerStep& v = upgrades::kPower[step];
            vehicle->powerspeed = purchase ? v.onPurchase : v.atStart;
            vehicle->powerrotation = v.rotation;
            break;
        }
    }
}

// A buy button is greyed, with a word on it, when the next step costs more gems than there
// are or there is no next step; a stored step outside 0 to 8 can never be bought either.
void UIScript::showBuyButtons() {
    const int32_t gem = services().store->get(keys::Gem);
    for (Track track : {Track::Speed, Track::Capacity, Track::Power}) {
        TrackParts parts = partsOf(track);
        if (!parts.buy) continue;
        const int32_t step = services().store->get(parts.key);
        // Guards the price lookup below, since kPrice has entries for steps 0 to 7 only. At step 2
        // the price is 50, so 60 gems show "BUY" and 40 show "NOT ENOUGH".
        const bool buyable = step >= 0 && step < upgrades::kMaxStep;
        parts.buy->interactable = buyable && gem >= upgrades::kPrice[step];
        // The words come from a label on the button's own object; a button without one is still
        // greyed.
        TextLabel* words = parts.buy->sceneObject().getComponent<TextLabel>();
        if (!words) continue;
        // A stored step such as -1 or 9 matches neither branch: the button is greyed but keeps its
        // previous words.
        if (step == upgrades::kMaxStep)
            words->text = kAllBought;
        else if (buyable)
            words->text = parts.buy->interactable ? kCanBuy : kTooFewGems;
    }
}

}  // namespace hr
