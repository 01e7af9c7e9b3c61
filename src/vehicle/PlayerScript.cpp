/*
 * Drives the vehicle from the joystick and keeps what hangs on it in step. The start hook looks up
 * the body and prepares the burned material lists; after that the physics step turns the stick
 * into velocity and heading, while the frame hook sways the trailers and runs the fire sound.
 * Speeds are read from the fields at every physics step, so values written by the tuning or the
 * shop act from the next step on.
 */
#include "vehicle/PlayerScript.h"

#include <algorithm>

#include "levelflow/GameManagerScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

// A copy of the part's material list; empty for a part without a renderer.
std::vector<Color> materialsOf(const SceneObject* part) {
    const MeshRenderer* renderer = part ? part->getComponent<MeshRenderer>() : nullptr;
    return renderer ? std::vector<Color>(renderer->materials.begin(), renderer->materials.end()) : std::vector<Color>{};
}

void burn(std::vector<Color>& list, Color burned) {
    for (Color& c : list) c = burned;
}

}  // namespace

void PlayerScript::describe(Fields<PlayerScript>& f) {
    f.add("movespeed", &PlayerScript::movespeed)
        .add("rotatespeed", &PlayerScript::rotatespeed)
        .add("joystick", &PlayerScript::joystick)
        .add("inimovespeed", &PlayerScript::inimovespeed)
        .add("inirotatespeed", &PlayerScript::inirotatespeed)
        .add("powerspeed", &PlayerScript::powerspeed)
        .add("powerrotation", &PlayerScript::powerrotation)
        .add("Trailerpart", &PlayerScript::Trailerpart)
        .add("Barn", &PlayerScript::Barn)
        .add("Collectibles", &PlayerScript::Collectibles)
        .add("smoke1", &PlayerScript::smoke1)
        .add("smoke2", &PlayerScript::smoke2)
        .add("fire", &PlayerScript::fire)
        .add("harvester", &PlayerScript::harvester)
        .add("tracmats", &PlayerScript::tracmats)
        .add("BurnedGrey", &PlayerScript::BurnedGrey)
        .add("trailer2", &PlayerScript::trailer2)
        .add("pickup", &PlayerScript::pickup)
        .add("peoplecount", &PlayerScript::peoplecount)
        .add("sittingpeople", &PlayerScript::sittingpeople)
        .add("house", &PlayerScript::house)
        .add("trailer3", &PlayerScript::trailer3)
        .add("newplace", &PlayerScript::newplace)
        .add("Cashob", &PlayerScript::Cashob)
        .add("unlocktxt", &PlayerScript::unlocktxt)
        .add("capacity", &PlayerScript::capacity)
        .add("capacitymax", &PlayerScript::capacitymax)
        .add("upgradefx", &PlayerScript::upgradefx)
        .add("vehicleloop", &PlayerScript::vehicleloop)
        .add("smokesfx", &PlayerScript::smokesfx)
        .add("cashsfx", &PlayerScript::cashsfx)
        .add("grassfx", &PlayerScript::grassfx)
        .add("yahoosfx", &PlayerScript::yahoosfx)
        .add("whoopiefx", &PlayerScript::whoopiefx)
        .add("peoplecash", &PlayerScript::peoplecash)
        .add("moneyvfx", &PlayerScript::moneyvfx);
}

PlayerScript::PlayerScript() : Collectibles(), sittingpeople() {}

void PlayerScript::start() {
    // Replaces whatever count the scene set for this field.
    peoplecount = -1;
    gm = scene().findObjectOfType<GameManagerScript>();
    GameOver = false;
    onfire = 0;
    onebyone = false;
    // Room for the timers of a drive through a blaze, so a burn asks the heap for none.
    fireTimers_.reserve(kFireTimersRoom);
    rb = sceneObject().getComponent<RigidBody>();
    playeraudio = sceneObject().getComponent<AudioSource>();

    // A list the scene gave for this field is lost here: it is refilled from the vehicle's own
    // renderer and then greyed below.
    tracmats = materialsOf(&sceneObject());
    harmats = materialsOf(harvester.get());
    trailmats = materialsOf(Trailerpart.get());
    trail2mats = materialsOf(trailer2.get());
    trail3mats = materialsOf(trailer3.get());
    // The renderers keep their look; the explosion hands them these lists.
    for (std::vector<Color>* list : {&tracmats, &trailmats, &harmats, &trail2mats, &trail3mats})
        burn(*list, BurnedGrey);
}

void PlayerScript::physicsStep() {
    // Once the level is won, the stick no longer writes velocity or heading, leaving the vehicle
    // to other movers.
    if (GameManagerScript::LevelDone) return;

    const float dt = services().time.fixedDeltaTime;
    // The speed is scaled by the step length, although a velocity is already per second: 150 with
    // a 0.02 s step gives 3 units a second at full stick. A different fixed step would therefore
    // change how fast the vehicle drives.
    Vec2 axes = movementAxes();
    // No vertical speed: whatever the body gathered falling or bumped is dropped every step.
    if (RigidBody* body = rb.get()) body->setVelocity({axes.x * movespeed * dt, 0, axes.y * movespeed * dt});

    axes = movementAxes();
    Direction = {axes.x, 0, axes.y};
    // A stick at rest, shorter than about 0.00001, gives no direction to look along, so the
    // vehicle keeps its last heading.
    if ((Direction - Vec3{}).lengthSquared() < 9.9999994e-11f) return;

    SceneObject& self = sceneObject();
    Quat target = lookRotation(Direction, {0, 1, 0});
    // Each step covers a share of the turn still left: a rotatespeed of 4 with a 0.02 s step
    // covers 8%, so turns start fast and ease out. The clamp keeps a large product from
    // overshooting the target.
    self.setRotation(slerp(self.rotation(), target, std::clamp(rotatespeed * dt, 0.0f, 1.0f)));
}

// The joystick named "Movement", found once and kept by handle; a scene without one reads
// nothing, said once.
Vec2 PlayerScript::movementAxes() {
    // While the handle is empty the search runs again on each call, so a joystick that turns up
    // later is still picked up.
    if (!movementStick_)
        if (SceneObject* o = scene().find("Movement")) movementStick_ = o->getComponent<Joystick>();
    if (Joystick* stick = movementStick_.get()) return {stick->horizontal, stick->vertical};
    // The physics step can ask twice per step, so without this flag the log would fill up.
    if (!reportedNoStick_) {
        services().log.write("PlayerScript: scene \"" + scene().name() +
                             "\" has no joystick named \"Movement\"; the vehicle stands still");
        reportedNoStick_ = true;
    }
    return {};
}

void PlayerScript::takeTuning(const VehicleTuning& tuning) {
    // The current speeds and their ini counterparts are set as pairs, as the shop also does.
    rotatespeed = inirotatespeed = tuning.rotatespeed;
    movespeed = inimovespeed = tuning.movespeed;
    capacity = tuning.capacity;
    capacitymax = tuning.capacitymax;
    powerspeed = tuning.powerspeed;
    powerrotation = tuning.powerrotation;
}

Quat PlayerScript::swayRotation(Quat vehicle, SwayLimits limits) {
    // The y component is the sine of half the heading, not an angle: a level vehicle turned 10°
    // has about 0.087, giving 8.7° of yaw before the limits cut it.
    float yaw = std::clamp(100 * vehicle.y, limits.low, limits.high);
    // The quaternion's x and z go in as degrees as they are: at most 1° of pitch and roll.
    return Quat::euler({vehicle.x, yaw, vehicle.z});
}

void PlayerScript::frame() {
    const std::pair<ObjectRef, SwayLimits> trailers[] = {
        {Trailerpart, kFirstTrailerSway}, {trailer2, kSecondTrailerSway}, {trailer3, kThirdTrailerSway}};
    // All the trailers take their sway from the vehicle's rotation, not from the trailer ahead; an
    // unset one is skipped.
    for (const auto& [trailer, limits] : trailers)
        if (SceneObject* t = trailer.get()) t->setLocalRotation(swayRotation(sceneObject().rotation(), limits));
    // Needs calling every frame, as it counts the calls itself and looks for fires only on every
    // sixth.
    crackle_.follow(*this);
}

void PlayerScript::onLiveChanged(bool live) {
    if (!live) crackle_.stop(*services().audio);
}

// The loop plays until it is stopped, and a destroyed vehicle can no longer do that. Stopping
// twice is harmless, so this may follow the stop in onLiveChanged.
void PlayerScript::onDestroy() { crackle_.stop(*services().audio); }

}  // namespace hr
