// A small passenger scene built in code: a field to walk on, the vehicle (colliders as in level
// 1, audio source, joystick, pickup device, passenger trailer with its seat figures hidden), the
// house with its drop-off zone, the money effect template, and villagers made like the game's.
// The game's own animations are used.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "VehicleColliders.h"
#include "fieldobjects/PeopleScript.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavBox.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"
#include "vehicle/PlayerScript.h"

namespace hr::test {

inline constexpr Vec3 kTractorAt{0, 0, -10};
inline constexpr Vec3 kHouseAt{12, 0, 10};
inline constexpr Vec3 kHouseZoneAt{8.4f, 0.5f, 10};  // the house's position plus (-3.6, 0.5, 0)

struct PassengerFixture : GameFixture {
    SceneObject* tractor = nullptr;
    PlayerScript* ps = nullptr;
    RigidBody* body = nullptr;
    Joystick* joystick = nullptr;
    SceneObject* harvester = nullptr;
    SceneObject* pickup = nullptr;
    SceneObject* trailer2 = nullptr;
    SceneObject* house = nullptr;
    SceneObject* moneyfx = nullptr;  // template
    std::vector<SceneObject*> seats;

    struct Settings {
        int seats = 7;
        bool field = true;  // ground to walk on
    };

    explicit PassengerFixture(Settings settings, const std::function<void(PassengerFixture&)>& more = {}) {
        AnimationLibrary::shared().setDirectory(std::string(HR_SOURCE_DIR) + "/content/animations");
        engine.setScene(std::make_unique<Scene>(engine.services(), 1, "passengers"));
        s = engine.scene();
        s->beginLoading();

        if (settings.field) s->create("Field").addComponent<NavGround>().size = {60, 0, 60};
        moneyfx = &s->createTemplate("MoneyFx");

        const TestVehicle vehicle = addVehicle(*s, kTractorAt, false);  // the field is no ground
        tractor = &vehicle.tractor;
        harvester = &vehicle.harvester;
        ps = &vehicle.ps;
        body = tractor->getComponent<RigidBody>();
        tractor->addComponent<AudioSource>();

        pickup = &s->create("Pickup", tractor);
        pickup->setLocalPosition({0, 0.6f, 1.7f});
        pickup->setLocalScale({0, 0, 0});
        pickup->addComponent<Animator>().controller = "Pickup";
        trailer2 = &s->create("Trailer2", tractor);
        trailer2->setLocalPosition({0, 0.5f, -2.85f});
        trailer2->setLocalScale({1, 0.8f, 1});
        for (int i = 0; i < settings.seats; ++i) {
            SceneObject& seat = s->create("Seat" + std::to_string(i), trailer2);
            seat.setLocalPosition(
                {0.3f * static_cast<float>(i % 3) - 0.3f, 0.2f, 0.3f - 0.3f * static_cast<float>(i / 3)});
            seat.setLocalScale({0, 0, 0});
            seat.addComponent<Animator>().controller = "Villager";
            seat.setActive(false);
            seats.push_back(&seat);
        }

        SceneObject& stick = s->create("Movement");
        stick.addComponent<Widget>();
        joystick = &stick.addComponent<Joystick>();

        house = &s->create("House");
        house->setPosition(kHouseAt);
        house->addComponent<Animator>().controller = "Barn";
        SceneObject& zone = s->create("HouseZone", house);
        zone.setTag("House");
        zone.setLocalPosition({-3.6f, 0.5f, 0});
        auto& area = zone.addComponent<BoxCollider>();
        area.setSize({2.6f, 1, 3});
        area.setTrigger(true);
        sensedByTheVehicle(area);

        ps->joystick = joystick;
        ps->pickup = pickup;
        ps->trailer2 = trailer2;
        ps->house = house;
        ps->moneyvfx = moneyfx;
        ps->whoopiefx = "collect";
        ps->yahoosfx = "cash_register";
        for (SceneObject* seat : seats) ps->sittingpeople.push_back(seat);

        if (more) more(*this);
        s->finishLoading();
        frames(1);  // start hooks
    }
    PassengerFixture() : PassengerFixture(Settings{}) {}

    // A villager made like the game's: agent, walk and victory states, kinematic body, trigger.
    // Made inactive and then switched on, so that it goes live with its fields set.
    SceneObject& villager(Vec3 at, const std::string& name = "Villager") {
        SceneObject& v = s->create(name);
        v.setActive(false);
        v.setPosition(at);
        auto& agent = v.addComponent<NavAgent>();
        agent.speed = 1.3f;
        agent.radius = 0.3f;
        auto& anim = v.addComponent<Animator>();
        anim.controller = "Villager";
        anim.entryState = "Walk";
        v.addComponent<RigidBody>().setKinematic(true);
        auto& c = v.addComponent<CapsuleCollider>();
        c.setTrigger(true);
        c.setCenter({0, 0.75f, 0});
        v.addComponent<PeopleScript>();
        v.setActive(true);
        return v;
    }
    // Something to pick up that is only a transform, away from the vehicle.
    SceneObject& passenger(Vec3 at = {-10, 0, 0}) {
        SceneObject& p = s->create("Passenger");
        p.setPosition(at);
        return p;
    }

    // One physics step per frame, so that steps can be counted.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    void driveTo(Vec3 at) { tractor->setPosition(at); }
};

}  // namespace hr::test
