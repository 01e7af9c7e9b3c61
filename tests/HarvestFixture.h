// A small harvest scene built in code: the vehicle (colliders as in level 1, first trailer,
// grass effect), the "GrassHolder", the barn with its coin pile, money box and two zones, and
// the hay, mushroom and money effect templates. The game's own animations are used.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "VehicleColliders.h"
#include "fieldobjects/BarnScript.h"
#include "fieldobjects/CollectScript.h"
#include "grass/GrassScript.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "vehicle/PlayerScript.h"

namespace hr::test {

inline constexpr Vec3 kBarnAt{10, 0, 0};
inline constexpr Vec3 kBarnBuyAt{10, 0, -6};
inline constexpr Vec3 kSaleZoneAt{20, 0, 0};
inline constexpr Vec3 kMoneyBoxAt{12, 1, 0};
// Far from the barn and the field, where the vehicle touches nothing.
inline constexpr Vec3 kFarAway{0, 0, -60};

struct HarvestFixture : GameFixture {
    SceneObject* tractor = nullptr;
    PlayerScript* ps = nullptr;
    SceneObject* trailer = nullptr;
    SceneObject* grassfx = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* barn = nullptr;
    BarnScript* barnScript = nullptr;
    SceneObject* pile = nullptr;
    std::vector<SceneObject*> coins;  // in the pile's order
    SceneObject* hay = nullptr;       // templates
    SceneObject* mushroom = nullptr;
    SceneObject* moneyfx = nullptr;

    struct Settings {
        int capacity = 20;
        int capacitymax = 0;
        int coins = 10;
    };

    explicit HarvestFixture(Settings settings) {
        AnimationLibrary::shared().setDirectory(std::string(HR_SOURCE_DIR) + "/content/animations");
        engine.setScene(std::make_unique<Scene>(engine.services(), 1, "harvest"));
        s = engine.scene();
        s->beginLoading();

        hay = &pieceTemplate("Hay", "RedHay", {1.5f, 1, 1});
        mushroom = &pieceTemplate("Mushroom", "Mushroom", {0.2f, 0.06f, 0.25f});
        moneyfx = &s->createTemplate("MoneyFx");

        holder = &s->create("GrassHolder");
        holder->setTag("GrassHolder");

        const TestVehicle vehicle = addVehicle(*s, {}, false);  // no ground here
        tractor = &vehicle.tractor;
        ps = &vehicle.ps;
        trailer = &s->create("Trailer1", tractor);
        trailer->setLocalPosition({0, 0.55f, -2.1f});
        grassfx = &s->create("GrassFx", tractor);
        grassfx->setActive(false);
        ps->movespeed = ps->inimovespeed = 150;
        ps->rotatespeed = ps->inirotatespeed = 4;
        ps->powerspeed = 80;
        ps->powerrotation = 1.5f;
        ps->capacity = settings.capacity;
        ps->capacitymax = settings.capacitymax;
        ps->Trailerpart = trailer;
        ps->grassfx = grassfx;

        barn = &s->create("Barn");
        barn->setPosition(kBarnAt);
        barn->addComponent<Animator>().controller = "Barn";
        pile = &s->create("CoinPile", barn);
        pile->setLocalPosition({2, 0, 3});
        for (int i = 0; i < settings.coins; ++i) {
            SceneObject& c = s->create("Coin" + std::to_string(i), pile);
            c.setLocalPosition({0.3f * static_cast<float>(i % 4), 0.07f * static_cast<float>(i / 4), 0});
            coins.push_back(&c);
        }
        SceneObject& box = s->create("MoneyBox", barn);
        box.setPosition(kMoneyBoxAt);
        barnScript = &barn->addComponent<BarnScript>();
        barnScript->coin = pile;
        barnScript->moneyfx = moneyfx;
        barnScript->box = &box;
        ps->Barn = barn;

        zone("BarnBuy", kBarnBuyAt);
        zone("CollectGoldCoins", kSaleZoneAt);

        s->finishLoading();
        frames(1);  // start hooks
    }
    HarvestFixture() : HarvestFixture(Settings{}) {}

    SceneObject& pieceTemplate(const std::string& name, const std::string& tag, Vec3 scale) {
        SceneObject& t = s->createTemplate(name);
        t.setTag(tag);
        t.setLocalScale(scale);
        auto& c = t.addComponent<BoxCollider>();
        c.setSize({0.3f, 0.3f, 0.4f});
        c.setTrigger(true);
        sensedByTheVehicle(c);
        t.addComponent<CollectScript>();
        return t;
    }

    SceneObject& zone(const std::string& tag, Vec3 at) {
        SceneObject& z = s->create(tag);
        z.setTag(tag);
        z.setPosition(at);
        auto& c = z.addComponent<BoxCollider>();
        c.setSize({3, 1, 3});
        c.setTrigger(true);
        sensedByTheVehicle(c);
        return z;
    }

    // A patch like the game's: trigger box, animator with the given controller, hay template.
    SceneObject& patch(const std::string& name, Vec3 at, const std::string& controller = "RedGrass") {
        SceneObject& p = s->create(name);
        p.setTag("Grass");
        p.setPosition(at);
        auto& c = p.addComponent<BoxCollider>();
        c.setSize({1, 0.4f, 1});
        c.setTrigger(true);
        sensedByTheVehicle(c);
        p.addComponent<Animator>().controller = controller;
        p.addComponent<GrassScript>().RedHay = controller == "Mushroom" ? mushroom : hay;
        return p;
    }

    // A hay piece lying in the field, away from the vehicle.
    SceneObject& piece(Vec3 at = {-20, 0, 0}, SceneObject* tmpl = nullptr) {
        return s->instantiate(tmpl ? *tmpl : *hay, at, Quat{}, holder);
    }

    // Moves the vehicle; its contacts change at the next physics step.
    void driveTo(Vec3 at) { tractor->setPosition(at); }
};

}  // namespace hr::test
