/*
 * Spreads fire from patch to patch through physics rays and tags. A lit patch runs waitforburn,
 * which casts four rays twice; a ray that meets an object tagged Grass re-tags it and calls its
 * burnit, which starts the same cycle there. The patch marked ThisisStart begins the chain once
 * play has started, and frame also watches for the defeat that ends it.
 */
#include "grass/GrassScript.h"

#include "levelflow/GameState.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

void GrassScript::describe(Fields<GrassScript>& f) {
    f.add("Fire", &GrassScript::Fire)
        .add("Grey", &GrassScript::Grey)
        .add("ThisisStart", &GrassScript::ThisisStart)
        .add("RedHay", &GrassScript::RedHay)
        .operation("burnit", &GrassScript::burnit)
        .operation("Rightray", &GrassScript::Rightray)
        .operation("LeftRay", &GrassScript::LeftRay)
        .operation("Topray", &GrassScript::Topray)
        .operation("BottomRay", &GrassScript::BottomRay);
}

void GrassScript::start() {
    if (ParticleEffect* fx = Fire.get()) fx->stop();
    if (ThisisStart) {
        // Flames and damage from the first frame; spreading waits for the play button.
        sceneObject().setTag(tags::BurningGrass);
        if (ParticleEffect* fx = Fire.get()) fx->play();
    }
}

void GrassScript::frame() {
    // firestarted makes this happen once. Until then the starting patch stays awake, because it
    // has to see LevelStart turn true.
    if (ThisisStart && !firestarted && state::LevelStart && !state::LevelFailed) {
        waitforburn();
        firestarted = true;
    }
    if (!levelisfailed && state::LevelFailed) {
        waitforstopgrass();
        levelisfailed = true;
    }
    // Till the level is lost, a patch that is not waiting to start a fire has nothing to test.
    if (!ThisisStart || firestarted) sleepUntil(state::LevelFailed);
}

// Leaves the tag to the caller: spreadRay sets BurningGrass before it calls this.
void GrassScript::burnit() {
    if (ParticleEffect* fx = Fire.get()) fx->play();
    if (NavObstacle* hole = sceneObject().getComponent<NavObstacle>()) hole->setCarving(true);
    waitforburn();
}

// The directions are fixed on the x and z axes, so turning a patch does not turn its rays.
void GrassScript::Rightray() { spreadRay({1, 0, 0}); }
void GrassScript::LeftRay() { spreadRay({-1, 0, 0}); }
void GrassScript::Topray() { spreadRay({0, 0, 1}); }
void GrassScript::BottomRay() { spreadRay({0, 0, -1}); }

Sequence GrassScript::waitforburn() {
    // Not awaited, so its 2 s run beside the 5 s below; awaiting it would stretch the burn to 7 s.
    burnnext();
    co_await wait(5.0f);
    if (ParticleEffect* fx = Fire.get()) fx->stop();
    if (MeshRenderer* look = sceneObject().getComponent<MeshRenderer>()) {
        // Only the first material slot turns grey; a renderer without materials gets one.
        if (look->materials.empty())
            look->materials.push_back(Grey);
        else
            look->materials[0] = Grey;
    }
    sceneObject().setTag(tags::BurnedGrass);
    // Neighbours lit by the first round no longer carry the Grass tag, so this round passes them
    // by.
    castAllRays();
}

Sequence GrassScript::burnnext() {
    co_await wait(2.0f);
    castAllRays();
}

Sequence GrassScript::waitforstopgrass() {
    co_await wait(4.0f);
    if (ParticleEffect* fx = Fire.get()) fx->stop();
    // Switched off before the shrink, so that an animation cannot write the scale the tween is
    // changing.
    if (Animator* anim = sceneObject().getComponent<Animator>()) anim->setEnabled(false);
    services().tweens->scale(sceneObject(), {0, 0, 0}, 1.0f);
}

void GrassScript::spreadRay(Vec3 direction) {
    // The ray sees trigger volumes and passes over this patch's own collider.
    auto hit = scene().system<PhysicsWorld>().raycast(sceneObject().position(), direction, maxDistance);
    // Only the one reported hit counts: if it is not Grass, this direction lights nothing.
    if (!hit || !hit->object->compareTag(tags::Grass)) return;
    // Re-tagged before it is lit, so no other ray lights it a second time.
    hit->object->setTag(tags::BurningGrass);
    if (GrassScript* next = hit->object->getComponent<GrassScript>()) next->burnit();
}

void GrassScript::castAllRays() {
    Rightray();
    LeftRay();
    Topray();
    BottomRay();
}

}  // namespace hr
