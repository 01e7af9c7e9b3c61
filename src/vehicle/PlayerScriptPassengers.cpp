// Passengers: a villager touched by the harvester is swallowed after a short pickup show and
// takes a seat figure on the second trailer; in the house zone the seated figures jump off one
// per physics step, and the first drop-off of a visit pays kVillagerFare (15) cash per villager
// picked up since the last reward.
#include "levelflow/StoredKeys.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

// The limit applies to the squared length, so it means a length below about 0.00001. A scale of
// (0, 0, 0.000001) counts as zero.
bool isZero(Vec3 v) { return v.lengthSquared() < 9.9999994e-11f; }

void scaleTo(TweenRegistry& tweens, ObjectRef object, Vec3 scale, float duration) {
    if (SceneObject* o = object.get()) tweens.scale(*o, scale, duration);
}

}  // namespace

// Blocks new pickups after the explosion. One already under way runs on, which is why the sequence
// tests GameOver again before giving the controls back.
void PlayerScript::pickuppeople(SceneObject& tp) {
    if (!GameOver) waitforpickuppeople(tp.ref());
}

// A seat that does not exist (fewer seat figures than villagers; the loader warns) shows no
// passenger, and the controls still come back at the end.
ObjectRef PlayerScript::seatAt(int32_t index) const {
    // The negative test has to come first: cast to size_t, -1 would become a huge index.
    if (index < 0 || static_cast<size_t>(index) >= sittingpeople.size()) return {};
    return sittingpeople[static_cast<size_t>(index)];
}

Sequence PlayerScript::waitforpickuppeople(ObjectRef people) {
    TweenRegistry& tweens = *services().tweens;
    SceneObject& self = sceneObject();

    if (SceneObject* t2 = trailer2.get(); t2 && isZero(t2->localScale())) tweens.scale(*t2, {1, 0.8f, 1}, 0.5f);
    if (SceneObject* p = people.get()) self.setRotation(lookRotation(p->position() - self.position(), {0, 1, 0}));
    // What this pickup takes from the player, and so all it gives back at its end.
    const bool tookStick = joystick && joystick->enabled();
    const bool tookBody = rb && !rb->isKinematic();
    if (Joystick* stick = joystick.get()) stick->setEnabled(false);
    if (RigidBody* body = rb.get()) body->setKinematic(true);
    if (AudioSource* audio = playeraudio.get(); audio && !audio->isPlaying()) audio->playOneShot(whoopiefx);
    if (peoplecount < kSeats - 1) {
        peoplecount += 1;
        releasedpeople += 1;
    }
    co_await wait(0.2f);

    scaleTo(tweens, harvester, {0, 0, 0}, 0.2f);
    co_await wait(0.2f);

    scaleTo(tweens, pickup, {1.5f, 1, 1}, 0.2f);
    co_await wait(0.2f);

    if (Animator* anim = pickup ? pickup->getComponent<Animator>() : nullptr) anim->play("Pickup", 0);
    co_await wait(0.2f);

    if (SceneObject* p = people.get()) {
        p->setParent(trailer2.get(), true);
        tweens.jump(*p, {0, 0, 0}, 1, 1, 1.0f);
    }
    if (SceneObject* seat = seatAt(peoplecount).get()) {
        seat->setActive(true);
        seat->setTag(tags::PickedPeople);
        tweens.scale(*seat, {0.4f, 0.4f, 0.4f}, 0.5f);
    }
    if (SceneObject* p = people.get()) {
        tweens.scale(*p, {0, 0, 0}, 0.5f);
        scene().destroy(*p, 2.0f);
    }
    co_await wait(0.5f);

    // A stick that was off (the menu before Play, another pickup's show) stays off. After the
    // explosion, or once the gate is paid, the vehicle stays stopped.
    if (!GameOver && !state::LevelDone) {
        if (Joystick* stick = joystick.get(); stick && tookStick) stick->setEnabled(true);
        if (RigidBody* body = rb.get(); body && tookBody) body->setKinematic(false);
    }
    scaleTo(tweens, harvester, {0.8f, 0.8f, 1}, 0.5f);
    scaleTo(tweens, pickup, {0, 0, 0}, 0.5f);
}

Sequence PlayerScript::waitforreleasepeople() {
    if (!inhouseplace || onebyone || peoplecount < 0) co_return;

    if (SceneObject* seat = seatAt(peoplecount).get(); seat && seat->compareTag(tags::PickedPeople)) {
        seat->setParent(house.get(), true);
        Random& random = services().random;
        const float a = random.range(-0.5f, 1.0f);
        const float b = random.range(1.5f, 2.0f);
        services().tweens->jump(*seat, {a, 0.05f, b}, 2, 1, 0.5f);
        seat->setLocalScale({0.7f, 0.7f, 0.7f});
        seat->setLocalEulerAngles({0, 180, 0});
        if (Animator* anim = seat->getComponent<Animator>(); anim && anim->isActiveAndEnabled())
            anim->play("Victory Idle", 0);
        if (Animator* anim = house ? house->getComponent<Animator>() : nullptr) anim->play("BarnAnim", 0);
        sittingpeople.erase(sittingpeople.begin() + peoplecount);
        peoplecount -= 1;
        co_await wait(0.5f);

        if (AudioSource* audio = playeraudio.get(); audio && !audio->isPlaying()) audio->playOneShot(yahoosfx);
        if (!peoplecash) {
            ObjectRef moneyfx;
            if (SceneObject* fx = moneyvfx.get(); fx && house)
                moneyfx = scene().instantiate(*fx, house->position() + Vec3{-2, 1.5f, 0}, Quat{}).ref();
            Store& store = *services().store;
            store.add(keys::Cash, int64_t{kVillagerFare} * releasedpeople);
            releasedpeople = 0;
            scaleTo(*services().tweens, trailer2, {0, 0, 0}, 0.5f);
            waitformoneyfx(moneyfx);
            peoplecash = true;
        }
    }
    services().haptics->play(HapticPattern::MediumImpact);
    onebyone = true;
    co_await wait(0.2f);
    onebyone = false;
}

// Also ends the reward's lockout: peoplecash clears 4.5 s after payment even if there was no
// effect to show. The effect flies to where the vehicle stands after the first 2 s, and its 2 s
// shrink is over before it is destroyed.
Sequence PlayerScript::waitformoneyfx(ObjectRef moneyfx) {
    co_await wait(2.0f);
    if (SceneObject* fx = moneyfx.get()) {
        services().tweens->jump(*fx, sceneObject().position() + Vec3{0.5f, 0.5f, 0.5f}, 2, 1, 1.0f);
        services().tweens->scale(*fx, {0, 0, 0}, 2.0f);
    }
    services().haptics->play(HapticPattern::SoftImpact);
    co_await wait(2.5f);
    if (SceneObject* fx = moneyfx.get()) scene().destroy(*fx);
    peoplecash = false;
}

}  // namespace hr
