// A small level built in code with every object the level flow, the vehicle and the screens
// find or are given: manager, screens with their counters, vehicle with its parts and effects,
// the gate, camera with its rig, joystick. Scene requests (retry, next level) rebuild it with the
// requested index, as a scene list would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "VehicleColliders.h"
#include "fieldobjects/CashScript.h"
#include "levelflow/CameraFollow.h"
#include "levelflow/GameManagerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"
#include "platform/store/Store.h"
#include "platform/widgets/ScreenSystem.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr::test {

// The start and the gate zone share x = 3, so driving straight along +z leads into the zone. The
// zone is 2.4 deep and begins at z = 16.6, and the vehicle's sensor box reaches 1.7 ahead of its
// origin, so the two first meet when the vehicle is at about z = 14.9.
inline constexpr Vec3 kVehicleStart{3, 0, -14};
inline constexpr Vec3 kGateZoneAt{3, 0.5f, 17.8f};
inline constexpr Vec3 kGatePlaceAt{3, 2.2f, 19.7f};
// This is 5.7 above and 8 behind kVehicleStart at the same x; change the two together to keep the
// camera's starting offset.
inline constexpr Vec3 kCameraStart{3, 5.7f, -22};
inline constexpr float kPanelOffscreen = 700;

// The widget is added here, so callers can add a label, image or button to an object that already
// has one. The scene owns the object, and a null parent leaves it at the top level.
inline SceneObject& panel(Scene& s, const std::string& name, float anchoredY, SceneObject* parent = nullptr) {
    SceneObject& o = s.create(name, parent);
    o.addComponent<Widget>().anchoredPosition = {0, anchoredY};
    return o;
}

inline TextLabel* countLabel(Scene& s, const std::string& name, SceneObject* parent) {
    TextLabel& text = panel(s, name, 0, parent).addComponent<TextLabel>();
    text.text = "0";
    return &text;
}

// With playOnStart off the effect stays still until something plays it, so a running effect is the
// result of the code under test.
inline ComponentRef<ParticleEffect> effect(Scene& s, const std::string& name, SceneObject& parent) {
    auto& fx = s.create(name, &parent).addComponent<ParticleEffect>();
    fx.playOnStart = false;
    return &fx;
}

inline constexpr float kShopClosed = -1500;
// A price label that still shows this text has not been written since the scene was built.
inline const char* const kSceneLabel = "as the scene left it";

// The upgrade shop's panel: per track a price label, eight step images and a buy button.
inline void addShop(Scene& s, UIScript& ui, PlayerScript& ps) {
    SceneObject& shop = panel(s, "UpgradeMenu", kShopClosed);
    ui.upgrademenu = &shop;
    ui.unlockedsprite = "circle";
    ui.buybtnsfx = "upgrade";
    // These four arrays run in parallel: index 0 is speed, 1 capacity and 2 power in each. A new
    // or moved track must change in all of them, or a price or button ends up wired to another
    // track.
    const char* tracks[] = {"Speed", "Capacity", "Power"};
    ComponentRef<TextLabel>* prices[] = {&ui.speedtxt, &ui.capaciytext, &ui.powertext};
    std::vector<ComponentRef<Image>>* steps[] = {&ui.speedsprites, &ui.capacitysprites, &ui.powersprites};
    ComponentRef<Button>* buys[] = {&ui.speedbuy, &ui.capacitybuy, &ui.powerbuy};
    for (int t = 0; t < 3; ++t) {
        const std::string track = tracks[t];
        auto& price = panel(s, track + " Price", 0, &shop).addComponent<TextLabel>();
        price.text = kSceneLabel;
        *prices[t] = &price;
        // Names count from 1 but the list counts from 0, so "Speed Step 1" is speedsprites[0] and
        // "Speed Step 8" is speedsprites[7].
        for (int i = 1; i <= 8; ++i) {
            auto& image = panel(s, track + " Step " + std::to_string(i), 0, &shop).addComponent<Image>();
            image.sprite = "ring";
            steps[t]->push_back(&image);
        }
        SceneObject& buy = panel(s, track + " Buy", 0, &shop);
        buy.addComponent<TextLabel>().text = "BUY";
        *buys[t] = &buy.addComponent<Button>();
    }
    SceneObject& fx = s.create("UpgradeFx", &ps.sceneObject());
    auto& effect = fx.addComponent<ParticleEffect>();
    effect.playOnStart = false;
    ps.upgradefx = &effect;
}

// `first` makes objects ahead of the level's own, so their load hooks run first.
inline std::unique_ptr<Scene> buildLevel(int index, Services& services, const std::function<void(Scene&)>& first = {}) {
    // The scene lives on the heap, so the references taken below stay valid when the pointer is
    // handed to the caller. Objects are created and wired between beginLoading() and
    // finishLoading(), and load hooks follow creation order, so moving a create() call can change
    // which script runs first.
    auto scene = std::make_unique<Scene>(services, index, "level");
    Scene& s = *scene;
    s.beginLoading();
    if (first) first(s);

    // The box is 1 high and centred at y = -0.5, which puts its top at y = 0. The vehicle's solid
    // box also has its underside at its origin's height, so the vehicle starts resting on the
    // ground, neither falling nor overlapping.
    SceneObject& ground = s.create("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});

    const TestVehicle vehicle = addVehicle(s, kVehicleStart, true);
    SceneObject& tractor = vehicle.tractor;
    SceneObject& harvester = vehicle.harvester;
    PlayerScript& ps = vehicle.ps;
    tractor.addComponent<AudioSource>();
    // The parts differ in their material counts: tractor 2, harvester 1, first trailer 3, second
    // trailer 0, cab 2, rail 1, and the third trailer has no renderer. Code that takes a fixed
    // slot or a renderer for granted fails here.
    tractor.addComponent<MeshRenderer>().materials = {{1, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1}};
    harvester.addComponent<MeshRenderer>().materials = {{1, 1, 0, 1}};
    SceneObject& trailer1 = s.create("Trailer1", &tractor);
    trailer1.setLocalPosition({0, 0.5f, -2});
    trailer1.addComponent<MeshRenderer>().materials = {{1, 0.8f, 0, 1}, {1, 0.8f, 0, 1}, {0.5f, 0.3f, 0, 1}};
    SceneObject& trailer2 = s.create("Trailer2", &tractor);
    trailer2.setLocalPosition({0, 0.5f, -4});
    trailer2.addComponent<MeshRenderer>().materials = {};
    SceneObject& cab = s.create("Cab", &tractor);  // a piece of the vehicle's body
    cab.addComponent<MeshRenderer>().materials = {{1, 0, 0, 1}, {1, 1, 1, 1}};
    // The rail hangs below the trailer, not directly below the tractor, so a walk over the
    // tractor's direct children alone misses it.
    SceneObject& rail = s.create("Trailer1 Rail", &trailer1);
    rail.addComponent<MeshRenderer>().materials = {{0.5f, 0.4f, 0.3f, 1}};
    SceneObject& trailer3 = s.create("Trailer3", &tractor);  // no renderer at all
    trailer3.setLocalPosition({0, 0.5f, -6});
    SceneObject& loop = s.create("EngineSound", &tractor);
    loop.setActive(false);
    // Scene values unlike any upgrade step: the start hook's restore replaces them with the
    // stored steps' values (step 0: 150, 4, 80, 1.5, 20, 0) unless a step is out of range.
    ps.movespeed = ps.inimovespeed = 111;
    ps.rotatespeed = ps.inirotatespeed = 3.3f;
    ps.powerspeed = 77;
    ps.powerrotation = 1.1f;
    ps.capacity = 17;
    ps.capacitymax = 3;
    ps.Trailerpart = &trailer1;
    ps.trailer2 = &trailer2;
    ps.trailer3 = &trailer3;
    // None of the materials above has this colour, so a part that has taken it can be told from an
    // untouched one.
    ps.BurnedGrey = {0.3f, 0.3f, 0.3f, 1};
    ps.vehicleloop = &loop;
    ps.smoke1 = effect(s, "Smoke1", tractor);
    ps.smoke2 = effect(s, "Smoke2", tractor);
    ps.fire = effect(s, "Fire", tractor);
    ps.smokesfx = "smoke";

    SceneObject& gateZone = s.create("NewLevel");
    gateZone.setTag("NewLevel");
    gateZone.setPosition(kGateZoneAt);
    auto& gateVolume = gateZone.addComponent<BoxCollider>();
    // Centred on kGateZoneAt, this covers x from 0.8 to 5.2 and z from 16.6 to 19.
    gateVolume.setSize({4.4f, 1, 2.4f});
    gateVolume.setTrigger(true);
    sensedByTheVehicle(gateVolume);
    SceneObject& newplace = s.create("NewPlace");
    newplace.setPosition(kGatePlaceAt);
    SceneObject& price = s.create("GatePrice", &newplace);
    auto& priceText = price.addComponent<WorldText>();
    // The builder gives the price only as this text; it sets no number to match it.
    priceText.text = "25";
    // A template is not an object of the running level; copies are made from it. Its turn of 30
    // about y shows whether a copy kept the template's rotation.
    SceneObject& cash = s.createTemplate("Cash");
    cash.setRotation(Quat::euler({0, 30, 0}));
    cash.addComponent<CashScript>();
    SceneObject& cashsfx = s.create("CashSfx", &tractor);
    cashsfx.setActive(false);
    ps.newplace = &newplace;
    ps.unlocktxt = &priceText;
    ps.Cashob = &cash;
    ps.cashsfx = &cashsfx;

    SceneObject& stick = s.create("Movement");
    stick.addComponent<Widget>();
    auto& joystick = stick.addComponent<Joystick>();
    ps.joystick = &joystick;

    SceneObject& cam = s.create("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition(kCameraStart);
    cam.setLocalEulerAngles({35, 0, 0});
    cam.addComponent<Camera>().fieldOfView = 60;
    auto& rig = cam.addComponent<CameraFollow>();
    rig.player = &tractor;

    // This lies beyond the gate zone, whose far edge is at z = 19, so reaching the zone does not
    // mean reaching this point.
    SceneObject& unlock = s.create("UnlockPlace");
    unlock.setTag("UnlockPlace");
    unlock.setPosition({3, 0.6f, 20});

    SceneObject& manager = s.create("GameManager");
    auto& gm = manager.addComponent<GameManagerScript>();
    manager.addComponent<AudioSource>();
    SceneObject& fireloop = s.create("FireLoop", &manager);
    fireloop.setActive(false);
    gm.fireloop = &fireloop;
    gm.explosion = "explosion";
    gm.victorysfx = "victory";
    gm.defeatsfx = "defeat";
    // The vehicle is given the same clip name, so only the source part of a recorded sound can
    // tell the two apart.
    gm.smokesfx = "smoke";

    SceneObject& uiObject = s.create("UI");
    auto& ui = uiObject.addComponent<UIScript>();
    uiObject.addComponent<AudioSource>();
    SceneObject& menu = panel(s, "MainMenu", 0);
    // The menu and the HUD are active but scaled to nothing, while the pause menu is switched off.
    // Showing the first two takes a change of scale, showing the third takes an activation.
    menu.setLocalScale({0, 0, 0});
    SceneObject& hud = panel(s, "GameUI", 0);
    hud.setLocalScale({0, 0, 0});
    SceneObject& pause = panel(s, "PauseMenu", 0);
    pause.setActive(false);
    SceneObject& levelLabel = panel(s, "LevelLabel", 0);
    auto& label = levelLabel.addComponent<TextLabel>();
    SceneObject& victory = s.create("VictoryFx");
    victory.setActive(false);
    SceneObject& defeat = s.create("DefeatFx");
    defeat.setActive(false);
    ui.MainMenuSceneui = &menu;
    ui.GameSceneUI = &hud;
    ui.pausemenu = &pause;
    SceneObject& lctop = panel(s, "LCTop", kPanelOffscreen);
    SceneObject& lcbottom = panel(s, "LCBottom", -kPanelOffscreen);
    SceneObject& lftop = panel(s, "LFTop", kPanelOffscreen);
    SceneObject& lfbottom = panel(s, "LFBottom", -kPanelOffscreen);
    ui.lctop = &lctop;
    ui.lcbottom = &lcbottom;
    ui.lftop = &lftop;
    ui.lfbottom = &lfbottom;
    SceneObject& collectloop = s.create("CollectLoop", &uiObject);
    collectloop.setActive(false);
    // Makes one label per screen, in the order HUD, LC, LF, so index 0 is the HUD's in each list.
    // For "Cash" the objects are "HUD Cash", "LC Cash" and "LF Cash", which is how tests find
    // them.
    auto counters = [&](const std::string& what) {
        return std::vector<ComponentRef<TextLabel>>{countLabel(s, "HUD " + what, &hud),
                                                    countLabel(s, "LC " + what, &lcbottom),
                                                    countLabel(s, "LF " + what, &lfbottom)};
    };
    ui.cashcount = counters("Cash");
    ui.grasscount = counters("Hay");
    ui.gemcount = counters("Gems");
    ui.cashimg = &panel(s, "Cash Icon", -70, &lcbottom);
    ui.grassimg = &panel(s, "Hay Icon", -70, &lcbottom);
    // Gemcount and gemcount differ only in case: this one holds two panel objects, LC then LF, and
    // the other holds three text labels.
    ui.Gemcount = {&panel(s, "LC Gem Counter", -100, &lctop), &panel(s, "LF Gem Counter", -100, &lftop)};
    ui.collectloop = &collectloop;
    ui.victoryfx = &victory;
    ui.defeatfx = &defeat;
    ui.levelnumber = &label;
    ui.vehiclestartsfx = "engine_hum";
    ui.buttonsfx = "click";
    addShop(s, ui, ps);

    s.finishLoading();
    s.system<ScreenSystem>();  // as the app gives every scene
    return scene;
}

// Drives a built level frame by frame and records its sounds, haptics and log lines. The accessors
// look everything up by name at each call because a retry or next level replaces the whole scene;
// a reference kept from before that points into the old one.
struct LevelFixture {
    Engine engine;
    std::unique_ptr<Store> store = Store::inMemory();
    std::vector<std::string> sounds;  // "clip@source"
    std::vector<HapticPattern> haptics;
    std::vector<std::string> logLines;

    // `before` runs on the store before the level's start hooks.
    explicit LevelFixture(int index = 1, const std::function<void(Store&)>& before = {}) {
        // This stops only the echo; the listener below still collects the lines. The store and the
        // listeners are set before the scene is built, so its hooks find the store and their
        // output is recorded. The listeners hold `this`, so the fixture must stay where it was
        // made.
        engine.services().log.setEcho(false);
        engine.setStore(store.get());
        engine.audio().addListener(
            [this](const SoundPlay& s) { sounds.push_back(std::string(s.clip) + "@" + std::string(s.source)); });
        engine.haptics().addListener([this](HapticPattern p) { haptics.push_back(p); });
        engine.services().log.addListener([this](std::string_view line) { logLines.emplace_back(line); });
        // A rebuild goes through buildLevel() without `first` and does not run `before` again, so
        // progress in the store carries over into the next scene.
        engine.setSceneList(21, [](int i, Services& s, std::string&) { return buildLevel(i, s); });
        if (before) before(*store);
        // Unlike the harvest and passenger fixtures, this runs no frame, so the start hooks wait
        // for the test's first one.
        engine.setScene(buildLevel(index, engine.services()));
    }

    Scene& scene() { return *engine.scene(); }
    // The result of find() is dereferenced unchecked, so the name must exist in the current scene;
    // the component accessors below rely on this too.
    SceneObject& object(std::string_view name) { return *scene().find(name); }
    PlayerScript& vehicle() { return *object("Tractor").getComponent<PlayerScript>(); }
    RigidBody& body() { return *object("Tractor").getComponent<RigidBody>(); }
    UIScript& ui() { return *object("UI").getComponent<UIScript>(); }
    GameManagerScript& manager() { return *object("GameManager").getComponent<GameManagerScript>(); }
    CameraFollow& rig() { return *object("Main Camera").getComponent<CameraFollow>(); }
    Camera& camera() { return *object("Main Camera").getComponent<Camera>(); }
    Joystick& joystick() { return *object("Movement").getComponent<Joystick>(); }
    Widget& widget(std::string_view name) { return *object(name).getComponent<Widget>(); }
    Services& services() { return engine.services(); }
    // This is scaled time, which seconds() counts in: at normal speed seconds(0.5) runs 30 frames.
    // While scaled time is stopped, seconds() does not return unless a frame sets it going again.
    double now() { return services().time.time; }

    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs frames until scaled time has reached `t`, counted from the engine's start.
    void until(double t, float dt = 1.0f / 60) {
        while (services().time.time < t - 1e-6) engine.frame(dt);
    }
    // Runs frames for `s` seconds of scaled time.
    void seconds(double s) { until(now() + s); }
    // The match is on the whole "clip@source" text, so a clip name alone counts as 0.
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    int count(HapticPattern p) const { return static_cast<int>(std::count(haptics.begin(), haptics.end(), p)); }
};

}  // namespace hr::test
