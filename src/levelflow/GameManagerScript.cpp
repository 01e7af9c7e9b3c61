/*
 * Resets the level's stored counts and end flags, then runs the intro as a timed sequence: the
 * vehicle rolls in, the camera moves to a framing worked out from the scene, and the rig takes
 * over from there. Two more sequences play victory and defeat, each started behind its own flag.
 * While following, the rig rewrites the camera's position in its late frame, so the tweened camera
 * travel is done with following off.
 */
#include "levelflow/GameManagerScript.h"

#include "levelflow/CameraFollow.h"
#include "levelflow/LevelVehicle.h"
#include "levelflow/RigPoses.h"
#include "levelflow/StartFraming.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

CameraFollow* rigOf(ObjectRef cam) { return cam ? cam->getComponent<CameraFollow>() : nullptr; }
Camera* cameraOf(ObjectRef cam) { return cam ? cam->getComponent<Camera>() : nullptr; }

void setDontFollow(ObjectRef cam, bool on) {
    if (CameraFollow* rig = rigOf(cam)) rig->dontfollow = on;
}

void switchVehicleLoop(ObjectRef player, bool on) {
    LevelVehicle* vehicle = player ? player->getComponent<LevelVehicle>() : nullptr;
    if (SceneObject* loop = vehicle ? vehicle->vehicleLoop() : nullptr) loop->setActive(on);
}

void switchJoystick(const ComponentRef<LevelScreens>& uis, bool on) {
    if (Joystick* stick = uis ? uis->screensJoystick() : nullptr) stick->setEnabled(on);
}

}  // namespace

void GameManagerScript::describe(Fields<GameManagerScript>& f) {
    f.add("fireloop", &GameManagerScript::fireloop)
        .add("explosion", &GameManagerScript::explosion)
        .add("smokesfx", &GameManagerScript::smokesfx)
        .add("victorysfx", &GameManagerScript::victorysfx)
        .add("defeatsfx", &GameManagerScript::defeatsfx)
        .operation("LevelDoneFunction", &GameManagerScript::LevelDoneFunction)
        .operation("levelfailedfunc", &GameManagerScript::levelfailedfunc)
        .operation("adjustprogress", &GameManagerScript::adjustprogress);
}

void GameManagerScript::start() {
    thisaudio = sceneObject().getComponent<AudioSource>();
    services().tweens->setCapacity(5000, 5000);
    // Grass and cash count per level, so they go back to zero here; the stored level number is
    // left alone.
    services().store->set(keys::Grass, 0);
    services().store->set(keys::Cash, 0);
    // The flags are static and outlive the scene. Left true from the last level, they would make
    // the guards below refuse this level's ending.
    LevelDone = false;
    LevelFailed = false;
    player = scene().findWithTag(tags::Player);
    UnlockPlace = scene().findWithTag(tags::UnlockPlace);
    cam = scene().findWithTag(tags::MainCamera);
    uis = scene().findObjectOfType<LevelScreens>();
    waitforstartpos();
    setDontFollow(cam, true);
}

void GameManagerScript::LevelDoneFunction() {
    // Repeat calls are dropped, so the sequence and its panel start once until start() clears the
    // flag.
    if (LevelDone) return;
    LevelDone = true;
    waitforleveldone();
}

void GameManagerScript::levelfailedfunc() {
    if (LevelFailed) return;
    LevelFailed = true;
    waitforlevelfailed();
}

void GameManagerScript::adjustprogress() { services().log.write("PROGRESS EVENT!"); }

Sequence GameManagerScript::waitforstartpos() {
    TweenRegistry& tweens = *services().tweens;
    switchVehicleLoop(player, true);
    // Gives the rig's start hook its chance to measure the offset from the scene's own pose.
    // Moving vehicle or camera before this pause would spoil that offset for the whole level.
    co_await wait(0);

    Vec3 scenePlace{};
    {
        // The vehicle's place is read before it is moved back, because the camera poses and the
        // framing are all measured from it. Facing +z at (3, 0, -14), it is set to (3, 0, -24) and
        // rolls the 10 units back.
        SceneObject* p = player.get();
        scenePlace = p ? p->position() : Vec3{};
        // Rolls in along its own heading, whichever way the level has it face.
        if (p) p->setPosition(scenePlace - p->forward() * rig::kRollIn);
        if (Camera* camera = cameraOf(cam)) camera->fieldOfView = 50;
        if (SceneObject* c = cam.get()) {
            c->setLocalPosition(scenePlace + rig::kIntroHigh);
            c->setLocalEulerAngles({50, 0, 0});
        }
        // Two seconds, the same as the two waits below together, so the vehicle arrives about when
        // the rig takes over.
        if (p) tweens.move(*p, scenePlace, 2);
    }
    co_await wait(1);

    // Into the start of play's framing: the scene's pose, pulled back until the yard shows.
    Vec3 framed{};
    if (CameraFollow* rig = rigOf(cam); rig && rig->player) {
        Camera* camera = cameraOf(cam);
        // Without a camera or a viewport height there is nothing to divide, so a fixed upright
        // shape is used.
        const float aspect = camera && camera->viewport.y > 0 ? camera->viewport.x / camera->viewport.y : 0.5625f;
        // Built on the final place, not the present position, as the vehicle is still rolling in.
        const Vec3 playAt = scenePlace + rig->followOffset();
        // If no distance shows every point, the play pose itself becomes the framing.
        framed = framingPosition(playAt, rig->playRotation(), rig->playFieldOfView(), aspect,
                                 startFramePoints(scene(), player.get(), scenePlace))
                     .value_or(playAt);
        if (camera) tweens.fieldOfView(*camera, rig->playFieldOfView(), 1);
        tweens.move(*cam, framed, 1);
        tweens.rotateLocal(*cam, rig->playRotation().toEuler(), 1);
    }
    co_await wait(1);

    setDontFollow(cam, false);
    // Must follow the camera move: the rig turns the framing into a lead over its usual offset, so
    // following resumes without a jump. The test matches the one above, as framed stays zero when
    // that one fails.
    if (CameraFollow* rig = rigOf(cam); rig && rig->player) rig->holdAt(framed);
    switchVehicleLoop(player, true);
    if (SceneObject* menu = uis ? uis->mainMenu() : nullptr) tweens.scale(*menu, {1, 1, 1}, 1);
}

Sequence GameManagerScript::waitforleveldone() {
    TweenRegistry& tweens = *services().tweens;
    switchJoystick(uis, false);
    // Made kinematic so that physics forces do not fight the tweens that turn and drive the
    // vehicle.
    if (RigidBody* body = player ? player->getComponent<RigidBody>() : nullptr) body->setKinematic(true);
    co_await wait(0.5f);

    if (SceneObject* place = UnlockPlace.get()) tweens.moveY(*place, -5, 1, Space::Local);
    co_await wait(0.5f);

    if (SceneObject* p = player.get()) tweens.rotateLocal(*p, {0, 90, 0}, 0.5f);
    co_await wait(0.5f);

    // The end value is absolute, hence the present x is added. The drive starts 1.5 s into the
    // sequence and lasts 3 s; the turn below overlaps it.
    if (SceneObject* p = player.get()) tweens.moveX(*p, p->position().x + 15, 3);
    co_await wait(1);

    if (SceneObject* p = player.get()) tweens.rotateLocal(*p, {0, -180, 0}, 1);
    co_await wait(1);

    // At 3.5 s the camera lets go while the vehicle still has a second to drive, so it moves on
    // ahead of the camera. The panel follows at 4 s and the clip at 5 s.
    setDontFollow(cam, true);
    if (Camera* camera = cameraOf(cam)) tweens.fieldOfView(*camera, 40, 0.5f);
    if (SceneObject* c = cam.get()) {
        Vec3 at = c->position();
        tweens.moveZ(*c, at.z + 1, 0.5f);
        tweens.moveX(*c, at.x + 0.5f, 0.5f);
    }
    co_await wait(0.5f);

    if (LevelScreens* ui = uis.get()) ui->showlevelcomplete();
    co_await wait(1);

    if (AudioSource* audio = thisaudio.get()) audio->playOneShot(victorysfx);
}

Sequence GameManagerScript::waitforlevelfailed() {
    TweenRegistry& tweens = *services().tweens;
    services().haptics->play(HapticPattern::Failure);
    switchJoystick(uis, false);
    if (AudioSource* audio = thisaudio.get()) audio->playOneShot(explosion);
    if (SceneObject* c = cam.get()) {
        tweens.shakePosition(*c, 1, 1, 5, 90, true);
        tweens.shakeRotation(*c, 1, 1, 5, 90, true);
    }
    co_await wait(1);

    if (SceneObject* loop = fireloop.get()) loop->setActive(true);
    // Following stops only after the first second, and before the move in z that the rig would
    // otherwise overwrite. The panel opens at 2 s, the defeat clip at 4 s.
    setDontFollow(cam, true);
    if (Camera* camera = cameraOf(cam)) tweens.fieldOfView(*camera, 40, 1);
    if (SceneObject* c = cam.get()) tweens.moveZ(*c, c->position().z + 1, 1);
    co_await wait(1);

    if (LevelScreens* ui = uis.get()) ui->showlevelfailed();
    co_await wait(2);

    if (AudioSource* audio = thisaudio.get()) audio->playOneShot(defeatsfx);
}

}  // namespace hr
