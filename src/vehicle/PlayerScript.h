// The player's vehicle: a tractor with a harvester, three trailers and a pickup device.
// Driving and trailer sway live in PlayerScript.cpp; contacts, cargo, passengers, fire damage
// and the gate payment each have a source file of their own (PlayerScript<Topic>.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fieldobjects/FieldVehicle.h"
#include "levelflow/GameState.h"
#include "levelflow/LevelVehicle.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"
#include "platform/widgets/Widgets.h"
#include "vehicle/FireCrackle.h"

namespace hr {

class Collider;
class GameManagerScript;

class PlayerScript : public Behaviour, public FieldVehicle, public LevelVehicle {
public:
    static constexpr std::string_view kTypeName = "PlayerScript";

    // Fields in the order the vehicle's design lists them; public ones are set in the scene.
    float movespeed = 0;
    float rotatespeed = 0;

private:
    Vec3 Direction;
    ComponentRef<RigidBody> rb;

public:
    ComponentRef<Joystick> joystick;
    float inimovespeed = 0;
    float inirotatespeed = 0;
    float powerspeed = 0;
    float powerrotation = 0;
    ObjectRef Trailerpart;
    ObjectRef Barn;

private:
    int32_t numberofholdings = 0;
    int32_t maxobs = 0;

public:
    RecycledVector<ObjectRef> Collectibles;  // the cargo, filled and emptied all through a level

private:
    bool inbarnplace = false;
    bool inhouseplace = false;

public:
    static inline bool& onebyone = state::onebyone;
    ComponentRef<ParticleEffect> smoke1;
    ComponentRef<ParticleEffect> smoke2;
    ComponentRef<ParticleEffect> fire;

private:
    bool onfired = false;

public:
    static inline int32_t& onfire = state::onfire;
    ObjectRef harvester;
    std::vector<Color> tracmats;

private:
    std::vector<Color> harmats;
    std::vector<Color> trailmats;
    std::vector<Color> trail2mats;

public:
    Color BurnedGrey;
    ObjectRef trailer2;
    ObjectRef pickup;
    int32_t peoplecount = 0;
    std::vector<ObjectRef> sittingpeople;
    static inline bool& GameOver = state::GameOver;
    ObjectRef house;
    ObjectRef trailer3;

private:
    std::vector<Color> trail3mats;
    bool innewlevelplace = false;

public:
    ObjectRef newplace;
    ObjectRef Cashob;  // template
    ComponentRef<WorldText> unlocktxt;

private:
    ComponentRef<GameManagerScript> gm;

public:
    int32_t capacity = 0;
    int32_t capacitymax = 0;
    ComponentRef<ParticleEffect> upgradefx;
    ObjectRef vehicleloop;
    std::string smokesfx;  // audio clip
    ObjectRef cashsfx;
    ObjectRef grassfx;
    std::string yahoosfx;   // audio clip
    std::string whoopiefx;  // audio clip

private:
    ComponentRef<AudioSource> playeraudio;

public:
    bool peoplecash = false;

private:
    int32_t releasedpeople = 0;

public:
    ObjectRef moneyvfx;  // template

    // The seats taken at most at a time on the second trailer (peoplecount runs from -1, none
    // taken, to kSeats - 1), and what each villager set down at the house pays.
    static constexpr int32_t kSeats = 7;
    static constexpr int32_t kVillagerFare = 15;

    static void describe(Fields<PlayerScript>& f);

    PlayerScript();

    void start() override;
    void physicsStep() override;  // driving
    void frame() override;        // trailer sway; the crackle of fire nearby
    void onLiveChanged(bool live) override;
    void onDestroy() override;

    // Field contacts (PlayerScriptContacts.cpp).
    void triggerEnter(Collider& other) override;
    void triggerStay(Collider& other) override;
    void triggerExit(Collider& other) override;

    // Cargo (PlayerScriptCargo.cpp): a hay piece reports itself on touching the vehicle.
    void addthisitem(SceneObject& obtransform) override;

    // Passengers (PlayerScriptPassengers.cpp): a villager reports itself on touching the harvester.
    void pickuppeople(SceneObject& tp) override;

    // Fire damage (PlayerScriptFire.cpp): the damage step, run by the vehicle's own timer.
    void thisone();

    // Gate payment (PlayerScriptGate.cpp). The gate's price lives only in its label's text: a
    // decimal integer, or nothing for any other text.
    static std::optional<int32_t> parsePrice(std::string_view text);
    // For the scene loader: a gate's price label must read a whole number.
    FieldProblem validate(const ComponentRegistry&) const;

    // The trailers' yaw limits (degrees) and the sway rule, shared with the tests.
    struct SwayLimits {
        float low, high;
    };
    static constexpr SwayLimits kFirstTrailerSway{-30, 15};
    static constexpr SwayLimits kSecondTrailerSway{-5, 10};
    static constexpr SwayLimits kThirdTrailerSway{-5, 5};
    static Quat swayRotation(Quat vehicle, SwayLimits limits);

    SceneObject* vehicleLoop() const override { return vehicleloop.get(); }

    // While the vehicle stands in burning grass, how far the next strike's 2 s have run (0 to
    // 1): the fire warning's ring. Empty out of the fire.
    std::optional<float> strikeWarning() const;
    void takeTuning(const VehicleTuning& tuning) override;

private:
    friend struct PlayerScriptAccess;  // tests read the private state

    Sequence waitforgrassfx();                       // contacts
    Sequence waitforrelease();                       // cargo
    Sequence waitforpickuppeople(ObjectRef people);  // passengers
    Sequence waitforreleasepeople();
    Sequence waitformoneyfx(ObjectRef moneyfx);
    ObjectRef seatAt(int32_t index) const;
    Sequence waitforexplode();  // fire damage
    void explodevechicle();
    Sequence waitforreleaseCoin();  // gate payment
    Sequence waitforcashsfx();
    std::optional<int32_t> shownPrice() const;

    Vec2 movementAxes();

    static constexpr size_t kFireTimersRoom = 32;  // a run through every level holds under 20
    std::vector<double> fireTimers_;               // when each running damage timer began, oldest first
    ComponentRef<Joystick> movementStick_;
    bool reportedNoStick_ = false;
    FireCrackle crackle_;
};

}  // namespace hr
