// Fire damage: 2 s in contact with burning grass is one damage step; the vehicle smokes,
// smokes more, and the third step explodes it and loses the level. Each step uses up the
// contact, so parking on one burning patch does harm once.
#include "levelflow/GameManagerScript.h"
#include "levelflow/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

void play(const ComponentRef<ParticleEffect>& effect) {
    if (ParticleEffect* fx = effect.get()) fx->play();
}

void giveMaterials(SceneObject* part, const std::vector<Color>& materials) {
    if (MeshRenderer* renderer = part ? part->getComponent<MeshRenderer>() : nullptr)
        renderer->materials.assign(materials.begin(), materials.end());
}

bool hasBehaviour(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const Behaviour*>(c.get())) return true;
    return false;
}

// A part built of several pieces burns whole: every untagged piece below it without a behaviour
// of its own. Loads (hay, passengers) carry tags or behaviours and keep their look.
void burnPieces(SceneObject* part, Color burned) {
    if (!part) return;
    for (SceneObject* piece : part->children()) {
        if (!piece->compareTag("Untagged") || hasBehaviour(*piece)) continue;
        if (MeshRenderer* renderer = piece->getComponent<MeshRenderer>())
            renderer->materials.assign(renderer->materials.size(), burned);
        burnPieces(piece, burned);
    }
}

}  // namespace

Sequence PlayerScript::waitforexplode() {
    fireTimers_.push_back(services().time.time);
    co_await wait(2.0f);
    if (!fireTimers_.empty()) fireTimers_.erase(fireTimers_.begin());
    thisone();
}

std::optional<float> PlayerScript::strikeWarning() const {
    if (!onfired || fireTimers_.empty()) return std::nullopt;
    // Every timer lasts as long, so the oldest fires first, and strikes if the contact holds.
    return static_cast<float>(services().time.time - fireTimers_.front()) / 2.0f;
}

void PlayerScript::thisone() {
    if (!onfired) return;
    if (onfire == 0 || onfire == 2) {
        if (onfire == 0) {
            play(smoke1);
            onfire = 2;
        } else {
            play(smoke2);
            onfire = 3;
        }
        // The second strike is lower, louder and knocks twice: one more and the vehicle goes.
        const bool second = onfire == 3;
        if (AudioSource* audio = playeraudio.get()) audio->playOneShot(smokesfx, second ? 0.8f : 1.0f, second ? 2 : 0);
        Audio& sound = *services().audio;
        sound.play({sounds::Hurt, sceneObject().name(), second ? 0.8f : 1.1f, second ? 3.0f : 0.0f});
        if (second) sound.play({sounds::Hurt, sceneObject().name(), 0.75f, 3, 0.16f});
        services().haptics->play(HapticPattern::HeavyImpact);
        onfired = false;
    } else if (onfire == 3) {
        play(fire);
        onfire = 4;
        explodevechicle();
        onfired = false;
        if (GameManagerScript* manager = gm.get()) manager->levelfailedfunc();
    }
}

void PlayerScript::explodevechicle() {
    giveMaterials(&sceneObject(), tracmats);
    giveMaterials(Trailerpart.get(), trailmats);
    giveMaterials(harvester.get(), harmats);
    giveMaterials(trailer2.get(), trail2mats);
    giveMaterials(trailer3.get(), trail3mats);
    for (ObjectRef part : {sceneObject().ref(), Trailerpart, harvester, trailer2, trailer3})
        burnPieces(part.get(), BurnedGrey);
    if (RigidBody* body = rb.get()) body->setKinematic(true);
    if (Joystick* stick = joystick.get()) stick->setEnabled(false);
    if (SceneObject* loop = vehicleloop.get()) loop->setActive(false);
    GameOver = true;
}

}  // namespace hr
