// Cargo: hay pieces that touch the vehicle are loaded onto the first trailer in two stacks;
// in the barn's unloading zone they are handed over one per 0.1 s, the last loaded first.
#include "fieldobjects/BarnScript.h"
#include "fieldobjects/CollectScript.h"
#include "levelflow/GameSounds.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

// Places on the first trailer, in its local frame: 0.1 higher per piece.
Vec3 firstStackPlace(int32_t k) { return {0, k * 0.2f * 0.5f, 0.2f}; }
Vec3 secondStackPlace(int32_t k) { return {0, k * 0.2f * 0.5f, -0.1f}; }

constexpr float kBaleLands = 0.45f;  // seconds into the half-second jump onto the trailer

}  // namespace

void PlayerScript::addthisitem(SceneObject& obtransform) {
    auto take = [&](Vec3 place) {
        Store& store = *services().store;
        store.add(keys::Grass, 1);
        Collectibles.push_back(obtransform.ref());
        obtransform.setParent(Trailerpart.get(), true);
        obtransform.setLocalScale(CollectScript::scaleFor(obtransform));
        obtransform.setLocalRotation(Quat{});
        services().tweens->jump(obtransform, place, 2, 1, 0.5f);
        // Heard as the jump comes down on the trailer; the trailer's filling up, at once.
        services().audio->play({sounds::Bale, sceneObject().name(), 1, 0, kBaleLands});
        if (static_cast<int64_t>(Collectibles.size()) == int64_t{capacity} + capacitymax)
            services().audio->play(sounds::Full, sceneObject().name());
        if (SceneObject* fx = grassfx.get(); fx && !fx->activeSelf()) {
            fx->setActive(true);
            waitforgrassfx();
        }
    };

    if (numberofholdings < capacity && capacity >= 1) take(firstStackPlace(numberofholdings));
    // Tested with the counter as it was, so a piece the first stack took never also goes to
    // the second.
    if (numberofholdings >= capacity && capacitymax >= 1 && numberofholdings < capacity + capacitymax) {
        take(secondStackPlace(maxobs));
        maxobs += 1;
    }
    numberofholdings += 1;
}

Sequence PlayerScript::waitforrelease() {
    if (!inbarnplace || onebyone) co_return;

    // An entry whose piece is gone (a piece listed twice, already delivered) is dropped, and
    // the unit of "Grass" its loading added goes with it: no piece will ever deliver it.
    Store& store = *services().store;
    while (!Collectibles.empty() && !Collectibles.back()) {
        Collectibles.pop_back();
        store.add(keys::Grass, -1);
    }

    size_t n = Collectibles.size();
    if (n >= 1) {
        SceneObject& piece = *Collectibles[n - 1];
        if (CollectScript* c = piece.getComponent<CollectScript>(); c && Barn) c->ToThisPos(*Barn);
        if (BarnScript* barn = Barn ? Barn->getComponent<BarnScript>() : nullptr) barn->InitiateThisCoin();
        Collectibles.erase(Collectibles.begin() + static_cast<std::ptrdiff_t>(n - 1));
        if (SceneObject* fx = grassfx.get(); fx && !fx->activeSelf()) {
            fx->setActive(true);
            waitforgrassfx();
        }
        onebyone = true;
        services().haptics->play(HapticPattern::SoftImpact);
        services().audio->play(sounds::Unload, sceneObject().name());
        co_await wait(0.1f);
        onebyone = false;
    }

    const auto count = static_cast<int32_t>(Collectibles.size());
    if (count <= capacity) numberofholdings = count;
    if (count > capacitymax) maxobs = count - capacitymax;
}

}  // namespace hr
