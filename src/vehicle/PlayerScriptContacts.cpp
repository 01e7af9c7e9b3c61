// Field contacts: the vehicle's trigger hooks tell contacts apart by the other object's tag,
// in separate tests in a fixed order, each reading the tag afresh.
#include "fieldobjects/BarnScript.h"
#include "fieldobjects/CollectScript.h"
#include "grass/GrassScript.h"
#include "levelflow/GameSounds.h"
#include "levelflow/StoredKeys.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

Animator* animatorOf(ObjectRef object) { return object ? object->getComponent<Animator>() : nullptr; }

}  // namespace

// Entering cuttable grass switches the vehicle to its power speeds, which last until triggerExit
// puts the initial ones back.
void PlayerScript::triggerEnter(Collider& other) {
    SceneObject& ob = other.sceneObject();

    if (ob.compareTag(tags::Grass)) {
        movespeed = powerspeed;
        rotatespeed = powerrotation;
        if (Animator* anim = ob.getComponent<Animator>())
            anim->play(anim->controller == "Mushroom" ? "MushroonAnim" : "RedGrassAnim", 0);
        Vec3 p = ob.position();
        Vec3 r = services().random.insideUnitSphere();
        GrassScript* patch = ob.getComponent<GrassScript>();
        if (SceneObject* hay = patch ? patch->RedHay.get() : nullptr) {
            SceneObject& piece = scene().instantiate(*hay, p, sceneObject().rotation());
            // The piece lands within 2 units of the patch on x and z, since r lies inside the unit
            // sphere: with p.x = 10 and r.x = 0.5 it comes down at x = 11.
            if (CollectScript* c = piece.getComponent<CollectScript>()) c->jump({p.x + 2 * r.x, 0.03f, p.z + 2 * r.z});
            // The jump moves the local position: with the holder at the origin the two agree.
            if (SceneObject* holder = scene().findWithTag(tags::GrassHolder)) piece.setParent(holder, true);
        }
        scene().destroy(other, 1.0f);
        // While the effect is active no second timer starts, so a cut 0.15 s after the first
        // doesn't prolong it: it still goes off at 0.2 s.
        if (SceneObject* fx = grassfx.get(); fx && !fx->activeSelf()) {
            fx->setActive(true);
            waitforgrassfx();
        }
        // With the new tag a second contact can't cut the patch again while its collider waits out
        // the 1 s above.
        ob.setTag(tags::CollectedGrass);
        services().audio->play(sounds::Cut, sceneObject().name());
    }
    if (ob.compareTag(tags::BurningGrass)) {
        onfired = true;
        // The flag is read when the 2 s are up: thisone does nothing if triggerExit has cleared it
        // and no new contact has set it again.
        waitforexplode();
    }
    if (ob.compareTag(tags::CollectGoldCoins)) {
        if (BarnScript* barn = Barn ? Barn->getComponent<BarnScript>() : nullptr) barn->CollectGCoins();
        services().haptics->play(HapticPattern::SoftImpact);
    }
}

// Each step in a zone starts a new sequence. The shared onebyone flag turns away those that come
// during a 0.1 s barn or gate wait, which sets the pace.
void PlayerScript::triggerStay(Collider& other) {
    SceneObject& ob = other.sceneObject();

    if (ob.compareTag(tags::BarnBuy)) {
        // Started before the flag is set: the first step in the zone delivers nothing.
        waitforrelease();
        inbarnplace = true;
    }
    if (ob.compareTag(tags::House)) {
        waitforreleasepeople();
        inhouseplace = true;
    }
    if (ob.compareTag(tags::NewLevel)) {
        waitforreleaseCoin();
        innewlevelplace = true;
        // Read after this step's payment. Running out of cash later doesn't stop the animator;
        // leaving the zone does.
        if (services().store->get(keys::Cash) > 0)
            if (Animator* gate = animatorOf(newplace)) gate->setEnabled(true);
    }
}

void PlayerScript::triggerExit(Collider& other) {
    SceneObject& ob = other.sceneObject();

    if (ob.compareTag(tags::Grass) || ob.compareTag(tags::RedHay)) {
        movespeed = inimovespeed;
        rotatespeed = inirotatespeed;
    }
    if (ob.compareTag(tags::BarnBuy)) inbarnplace = false;
    if (ob.compareTag(tags::BurningGrass)) onfired = false;
    if (ob.compareTag(tags::NewLevel)) {
        // A payment already under way still finishes its wait and frees onebyone, because the zone
        // flag is tested only at its start.
        innewlevelplace = false;
        if (Animator* gate = animatorOf(newplace)) gate->setEnabled(false);
    }
}

Sequence PlayerScript::waitforgrassfx() {
    co_await wait(0.2f);
    // Looked up again because the object may have gone during the wait.
    if (SceneObject* fx = grassfx.get()) fx->setActive(false);
}

}  // namespace hr
