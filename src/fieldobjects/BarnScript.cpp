/*
 * Keeps count of delivered hay and turns that count into Cash. start lists the pile and hides its
 * coins, each delivery pops the next one out, and a sale pays the count, hides the coins again and
 * sends off a money effect. The payment follows the count, not the coins in view.
 */
#include "fieldobjects/BarnScript.h"

#include <algorithm>

#include "levelflow/GameSounds.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

namespace {

// The object, then its active descendants, depth first.
void collectPile(SceneObject& o, std::vector<ObjectRef>& out) {
    // Adding the object before its children puts the pile at index 0 and its coins from 1 on.
    out.push_back(o.ref());
    for (SceneObject* child : o.children())
        if (child->activeInHierarchy()) collectPile(*child, out);
}

}  // namespace

void BarnScript::describe(Fields<BarnScript>& f) {
    f.add("coin", &BarnScript::coin)
        .add("Gcoins", &BarnScript::Gcoins)
        .add("moneyfx", &BarnScript::moneyfx)
        .add("box", &BarnScript::box)
        .add("collected", &BarnScript::collected)
        .operation("InitiateThisCoin", &BarnScript::InitiateThisCoin)
        .operation("CollectGCoins", &BarnScript::CollectGCoins);
}

void BarnScript::start() {
    playerpos = scene().findWithTag(tags::Player);
    Gcoins.clear();
    if (SceneObject* pile = coin.get()) collectPile(*pile, Gcoins);
    hideCoins();
}

void BarnScript::frame() {
    if (services().input->keyDown(Key::Space)) CollectGCoins();
}

// Index 0 is the pile itself, so the first delivery, with the count at 0, shows coin 1.
void BarnScript::InitiateThisCoin() { InitiateCoin(Numberofcoins + 1); }

void BarnScript::InitiateCoin(int32_t thisindex) {
    // Past the last coin of the pile a delivery shows nothing but still counts for the sale.
    SceneObject* c =
        thisindex >= 1 && thisindex < static_cast<int32_t>(Gcoins.size()) ? Gcoins[thisindex].get() : nullptr;
    if (c) {
        // Read before the coin moves to the origin, or it would have no place to hop back to.
        Vec3 restingPlace = c->localPosition();
        c->setLocalPosition({0, 0, 0});
        services().tweens->scale(*c, {1, 1, 1}, 0.5f);
        services().tweens->jump(*c, restingPlace, 5, 1, 0.2f);
    }
    collected = true;
    Numberofcoins += 1;
}

void BarnScript::CollectGCoins() {
    // A coin at full size also allows a sale. The loop starts at 1 because hideCoins leaves the
    // pile at full size, which would let every call through.
    for (size_t i = 1; i < Gcoins.size(); ++i)
        if (SceneObject* c = Gcoins[i].get(); c && (c->localScale() - Vec3{1, 1, 1}).lengthSquared() < 9.9999994e-11f)
            collected = true;
    if (!collected) return;

    hideCoins();
    Store& store = *services().store;
    // The count is paid and sounded before it is reset; the other way round the sale would be
    // worth 0.
    store.add(keys::Cash, Numberofcoins);
    sellingSound(Numberofcoins);
    Numberofcoins = 0;
    if (SceneObject* effectTemplate = moneyfx.get()) {
        Vec3 at = (box ? box->position() : sceneObject().position()) + Vec3{0, 0.2f, 0};
        waitformoneyfx(scene().instantiate(*effectTemplate, at, Quat{}).ref());
    }
    collected = false;
}

Sequence BarnScript::waitformoneyfx(ObjectRef effect) {
    co_await wait(2.0f);
    // The effect may have gone during the wait, so it is checked after each one. The last wait,
    // 2.5 s, outlasts the 2 s shrink.
    if (!effect) co_return;
    Vec3 target = (playerpos ? playerpos->position() : effect->position()) + Vec3{0.5f, 0.5f, 0.5f};
    services().tweens->jump(*effect, target, 2, 1, 1.0f);
    services().tweens->scale(*effect, {0, 0, 0}, 2.0f);
    co_await wait(2.5f);
    if (effect) scene().destroy(*effect);
}

void BarnScript::sellingSound(int32_t coins) {
    // A coin for each one sold, climbing: a dozen at their own pace, more squeezed into the same
    // run, so that a big sale is no longer than a small one.
    const int32_t heard = std::min(coins, kCoinsHeard);
    // Up to 12 coins sound 0.06 s apart; 24 sound 0.03 s apart, the last at 0.69 s. A sale of 40
    // is heard as 24.
    const float steps = static_cast<float>(std::max(heard, 12));
    for (int32_t i = 0; i < heard; ++i) {
        const float k = static_cast<float>(i) / steps;
        services().audio->play({sounds::Coin, sceneObject().name(), 1 + 0.36f * k, 0, kSaleSeconds * k});
    }
}

void BarnScript::hideCoins() {
    for (ObjectRef& c : Gcoins)
        if (c) c->setLocalScale({0, 0, 0});
    // The loop has shrunk the pile too, as entry 0; left at zero scale it would keep every coin
    // under it invisible.
    if (SceneObject* pile = coin.get()) pile->setLocalScale({1, 1, 1});
}

}  // namespace hr
