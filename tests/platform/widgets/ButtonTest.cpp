/*
 * Checks what a tap does to a Button: when it counts, which component operations it calls, and
 * what is reported when a call can't be made. ButtonScene puts a MenuProbe and a Play button in a
 * scene; pointer steps go in through the fixture, the button finds the probe by component type
 * name and calls the operation by its registered name, and the probe's counter and list show the
 * outcome. Engine log lines are collected too, since a failed call shows up there. Other tests
 * check the configuration instead: validation, reading calls from JSON and button size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/scene/FieldCodecs.h"
#include "platform/widgets/ButtonCall.h"
#include "platform/widgets/TouchTargets.h"
#include "platform/widgets/UiComponents.h"

namespace hr {
namespace {

using test::at;
using test::UiFixture;

// Receives the calls. Buttons name operations by text, and describe() ties those names to the
// member functions; sendTo is the one that takes an object argument.
struct MenuProbe : Behaviour {
    static constexpr std::string_view kTypeName = "MenuProbe";
    int plays = 0;
    std::vector<std::string> heard;  // "who:operation[:argument]"
    void playbtn() { ++plays; }
    void unlock() { heard.push_back(sceneObject().name() + ":unlock"); }
    void buy() { heard.push_back(sceneObject().name() + ":buy"); }
    void sendTo(SceneObject& where) { heard.push_back(sceneObject().name() + ":sendTo:" + where.name()); }
    static void describe(Fields<MenuProbe>& f) {
        f.operation("playbtn", &MenuProbe::playbtn)
            .operation("unlock", &MenuProbe::unlock)
            .operation("buy", &MenuProbe::buy)
            .operation("sendTo", &MenuProbe::sendTo);
    }
};

// Looks at the pointer after the screens have had it, as a collider's pointer hook would.
struct PointerWatcher : Behaviour {
    static constexpr std::string_view kTypeName = "PointerWatcher";
    std::vector<bool> consumed;
    void lateFrame() override { consumed.push_back(services().input->pointerConsumed()); }
};

struct ButtonScene : UiFixture {
    // Made before any other probe and therefore the scene's first MenuProbe, the one a button
    // reaches when no object is named.
    MenuProbe& menu = scene->create("ui").addComponent<MenuProbe>();
    // Covers x 260 to 460 and y 600 to 700, so kOnPlay (300, 650) lies inside and kOffPlay (100,
    // 100) outside.
    SceneObject& play = button("Play", at({260, 600}, {200, 100}));
    std::vector<std::string> log;
    int logListener = 0;

    ButtonScene() {
        // The text is copied into a string, as the view need not outlive the callback.
        logListener = engine.services().log.addListener([this](std::string_view l) { log.emplace_back(l); });
    }
    // The listener holds this. The log vector is destroyed before the base class, so a line logged
    // during shutdown would otherwise go into a dead vector.
    ~ButtonScene() { engine.services().log.removeListener(logListener); }
    // Play inside a full-screen panel of the given scale.
    SceneObject& inPanel(float scale) {
        SceneObject& panel = widget("panel", at({0, 0}, {720, 1280}));
        panel.setLocalScale({scale, scale, 1});
        play.setParent(&panel, false);
        return panel;
    }
    SceneObject& button(const std::string& name, const test::Place& p, SceneObject* parent = nullptr) {
        SceneObject& o = image(name, p, parent);
        Button& b = o.addComponent<Button>();
        // Buttons made here call playbtn unless a test changes them, so menu.plays counts taps on
        // Play and on any second button alike.
        b.target = "MenuProbe";
        b.operation = "playbtn";
        return o;
    }
};

const Vec2 kOnPlay{300, 650}, kOffPlay{100, 100};

TEST(ButtonTap, PressAndReleaseInsideCallsTheOperationOnce) {
    ButtonScene f;
    f.press(kOnPlay);
    EXPECT_TRUE(f.play.getComponent<Button>()->pressed);
    EXPECT_EQ(f.menu.plays, 0) << "nothing happens until the finger lifts";
    f.drag({310, 660});
    f.drag({320, 640});
    f.release({320, 640});
    EXPECT_EQ(f.menu.plays, 1);
    EXPECT_FALSE(f.play.getComponent<Button>()->pressed);
    f.frames(5);
    EXPECT_EQ(f.menu.plays, 1);

    // Down and up between two frames is still one tap.
    f.input.setPointer(true, kOnPlay);
    f.input.setPointer(false, kOnPlay);
    f.frames(1);
    EXPECT_EQ(f.menu.plays, 2);
}

TEST(ButtonTap, NoCallUnlessPressAndReleaseAreOnTheSameLiveButton) {
    struct Case {
        const char* name;
        // Left empty, it is a std::function without a target; calling that throws, hence the check
        // in the loop.
        std::function<void(ButtonScene&)> setup;
        Vec2 down, up;
    } cases[] = {
        {"released outside", {}, kOnPlay, kOffPlay},
        {"pressed outside, released inside", {}, kOffPlay, kOnPlay},
        {"not interactable", [](ButtonScene& f) { f.play.getComponent<Button>()->interactable = false; }, kOnPlay,
         kOnPlay},
        {"button component disabled", [](ButtonScene& f) { f.play.getComponent<Button>()->setEnabled(false); }, kOnPlay,
         kOnPlay},
        {"inactive panel above it",
         [](ButtonScene& f) {
             SceneObject& panel = f.widget("panel", at({0, 0}, {720, 1280}));
             f.play.setParent(&panel, false);
             panel.setActive(false);
         },
         kOnPlay, kOnPlay},
        {"covered by a later panel",
         [](ButtonScene& f) {
             f.image("pause panel", at({0, 0}, {720, 1280}));
         },
         kOnPlay, kOnPlay},
        {"slid onto another button",
         [](ButtonScene& f) {
             // Other covers kOffPlay and calls the same playbtn, so plays would also rise if the
             // release alone triggered the second button.
             f.button("Other", at({0, 0}, {200, 200}));
         },
         kOnPlay, kOffPlay},
        // The finger stays on the button as drawn, but its screen moves under it.
        {"its panel growing in",
         [](ButtonScene& f) {
             // 5 s is far longer than the press and release take, so the panel is still moving at
             // both.
             f.engine.services().tweens->scale(f.inPanel(0.95f), {1, 1, 1}, 5);
         },
         kOnPlay, kOnPlay},
        {"its panel sliding",
         [](ButtonScene& f) {
             f.engine.services().tweens->anchoredPosition(*f.inPanel(1).getComponent<Widget>(), {0, 5}, 5);
         },
         kOnPlay, kOnPlay},
        {"its own tween",
         [](ButtonScene& f) {
             f.engine.services().tweens->scale(f.play, {1.05f, 1.05f, 1}, 5);
         },
         kOnPlay, kOnPlay},
    };
    for (const auto& c : cases) {
        ButtonScene f;
        if (c.setup) c.setup(f);
        f.press(c.down);
        f.release(c.up);
        EXPECT_EQ(f.menu.plays, 0) << c.name;
    }
}

// Once its screen stands still, the button takes taps again; while it moved, the press was still
// the screen's and never reached the field.
TEST(ButtonTap, AButtonTakesTapsOnceItsScreenStandsStill) {
    ButtonScene f;
    auto& watcher = f.scene->create("watcher").addComponent<PointerWatcher>();
    f.engine.services().tweens->scale(f.inPanel(0.95f), {1, 1, 1}, 0.5f);
    // Lets the tween and the watcher start; clearing afterwards makes the first entry the frame of
    // the press.
    f.frames(1);
    watcher.consumed.clear();
    f.tap(kOnPlay);
    EXPECT_EQ(f.menu.plays, 0);
    EXPECT_EQ(watcher.consumed.front(), true);
    // 0.5 s is 30 frames, so after 40 the panel is at rest.
    f.frames(40);
    f.tap(kOnPlay);
    EXPECT_EQ(f.menu.plays, 1);
}

// A button let to take taps while it moves takes one on a sliding panel; press and release
// must still both land on it.
TEST(ButtonTap, OneThatTakesTapsWhileMovingTakesThemOnASlidingPanel) {
    ButtonScene f;
    f.play.getComponent<Button>()->tapWhileMoving = true;
    f.engine.services().tweens->anchoredPosition(*f.inPanel(1).getComponent<Widget>(), {0, 5}, 5);
    f.tap(kOnPlay);
    EXPECT_EQ(f.menu.plays, 1);
    f.press(kOnPlay);
    f.release(kOffPlay);
    EXPECT_EQ(f.menu.plays, 1);
}

TEST(ButtonTap, TappingTheIconInsideAButtonTapsTheButton) {
    ButtonScene f;
    // The icon spans x 310 to 360 and y 625 to 675 and lies over Play, so the tap at (320, 650)
    // hits the icon, which has no Button itself; the press goes to the button above it in the
    // tree.
    f.image("icon", at({50, 25}, {50, 50}), &f.play);
    f.tap({320, 650});
    EXPECT_EQ(f.menu.plays, 1);
}

TEST(ButtonTap, PressOnAWidgetIsConsumedUntilRelease) {
    ButtonScene f;
    auto& watcher = f.scene->create("watcher").addComponent<PointerWatcher>();
    f.frames(1);  // the watcher starts
    watcher.consumed.clear();
    f.press(kOnPlay);
    f.drag(kOffPlay);  // the finger wanders off the button but the press is still the screen's
    f.release(kOffPlay);
    f.press(kOffPlay);  // on the field
    f.release(kOffPlay);
    // One entry per step, as each press, drag and release runs a frame. The frame of the release
    // still belongs to the widget, so three are true before the press on the field.
    EXPECT_EQ(watcher.consumed, (std::vector<bool>{true, true, true, false, false}));
}

TEST(ButtonTap, MissingTargetOrOperationIsLoggedNotFatal) {
    ButtonScene f;
    f.play.getComponent<Button>()->operation = "nosuch";
    f.tap(kOnPlay);
    // The operation is still unknown too, but the missing target is what gets reported.
    f.play.getComponent<Button>()->target = "Nobody";
    f.tap(kOnPlay);
    ASSERT_EQ(f.log.size(), 2u);
    EXPECT_NE(f.log[0].find("button \"Play\""), std::string::npos) << f.log[0];
    EXPECT_NE(f.log[0].find("no operation \"nosuch\""), std::string::npos) << f.log[0];
    EXPECT_NE(f.log[1].find("no Nobody in the scene"), std::string::npos) << f.log[1];
}

TEST(ButtonTap, LoaderCheckOfTheTarget) {
    ComponentRegistry registry;
    registerUiComponents(registry);
    registry.add<MenuProbe>();
    ButtonScene f;
    Button& b = *f.play.getComponent<Button>();
    EXPECT_FALSE(b.validate(registry));
    b.operation = "quit";
    FieldProblem noOperation = b.validate(registry);
    EXPECT_EQ(noOperation.field, "operation");
    EXPECT_EQ(noOperation.problem, "MenuProbe has no operation \"quit\"");
    b.target = "UIScript";
    FieldProblem noTarget = b.validate(registry);
    EXPECT_EQ(noTarget.field, "target");
    EXPECT_EQ(noTarget.problem, "\"UIScript\" is not a known component type");
    for (const char* name : {"Widget", "TextLabel", "Image", "Button", "Joystick"})
        EXPECT_NE(registry.find(name), nullptr) << name;
}

TEST(ButtonCalls, ATapRunsItsOperationThenItsCallsInOrder) {
    ButtonScene f;
    SceneObject& second = f.scene->create("second");
    MenuProbe& other = second.addComponent<MenuProbe>();
    SceneObject& bridge = f.scene->create("bridge");
    Button& b = *f.play.getComponent<Button>();
    // Each call is target, operation, on, with. The list is run in this order, after the button's
    // own target and operation.
    b.calls = {
        {"MenuProbe", "unlock", {}, {}}, {"MenuProbe", "buy", &second, {}}, {"MenuProbe", "sendTo", &second, &bridge}};
    f.tap(kOnPlay);
    EXPECT_EQ(f.menu.plays, 1) << "target and operation first";
    EXPECT_EQ(f.menu.heard, std::vector<std::string>{"ui:unlock"}) << "no \"on\": the scene's first MenuProbe";
    EXPECT_EQ(other.heard, (std::vector<std::string>{"second:buy", "second:sendTo:bridge"}));

    // A call that cannot be made is logged; the rest still run.
    f.scene->destroy(bridge);
    f.frames(1);
    f.tap(kOnPlay);
    EXPECT_EQ(other.heard.size(), 3u);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find("MenuProbe.sendTo on \"second\""), std::string::npos) << f.log[0];
    EXPECT_EQ(f.menu.plays, 2);
}

TEST(ButtonCalls, LoaderCheckOfEveryCall) {
    ComponentRegistry registry;
    registerUiComponents(registry);
    registry.add<MenuProbe>();
    ButtonScene f;
    // Has no MenuProbe, so it is refused as "on" but is fine as "with" for sendTo.
    SceneObject& plain = f.scene->create("plain");
    Button& b = *f.play.getComponent<Button>();
    // With the button's own target and operation empty, a problem found in the loop below comes
    // from the calls list.
    b.target.clear();
    b.operation.clear();
    EXPECT_EQ(b.validate(registry).problem, "calls nothing: give it a target and operation, or calls");
    const struct {
        OperationCall call;
        const char* problem;
    } cases[] = {
        {{"MenuProbe", "buy", {}, {}}, ""},
        {{"MenuProbe", "sendTo", {}, &plain}, ""},
        {{"MenuProbe", "sendTo", {}, {}}, "MenuProbe.sendTo needs an object (\"with\")"},
        {{"MenuProbe", "buy", {}, &plain}, "MenuProbe.buy takes no object (\"with\")"},
        {{"MenuProbe", "buy", &plain, {}}, "\"on\": object \"plain\" has no MenuProbe component"},
        {{"MenuProbe", "sell", {}, {}}, "target \"MenuProbe\" has no operation \"sell\""},
        {{"Shop", "buy", {}, {}}, "target \"Shop\" is not a known component type"},
    };
    for (const auto& c : cases) {
        b.calls = {c.call};
        EXPECT_EQ(b.validate(registry).problem, c.problem) << c.call.operation;
    }
}

TEST(ButtonCalls, ReadFromSceneJson) {
    ButtonScene f;
    FieldContext ctx;
    // Names in the JSON become objects through this lookup, and a name it doesn't find is an
    // error, as the Ghost case shows.
    ctx.findObject = [&](std::string_view name) { return f.scene->find(name); };
    OperationCall call;
    readValue(call, Json::parse(R"({"target": "MenuProbe", "operation": "sendTo", "on": "ui",
                                                          "with": "Play"})"),
              ctx);
    EXPECT_EQ(call.on.get(), f.scene->find("ui"));
    EXPECT_EQ(call.with.get(), &f.play);
    EXPECT_EQ(writeValue(call),
              Json::parse(R"({"target": "MenuProbe", "operation": "sendTo", "on": "ui", "with": "Play"})"));
    const std::pair<const char*, const char*> bad[] = {
        {R"("MenuProbe.buy")", "expected a call"},
        {R"({"operation": "buy"})", "\"target\": expected a non-empty name"},
        {R"({"target": "MenuProbe", "operation": "buy", "at": 1})", "unknown key \"at\""},
        {R"({"target": "MenuProbe", "operation": "buy", "on": "Ghost"})", "no object or template named \"Ghost\""},
    };
    for (auto [text, fragment] : bad) {
        try {
            readValue(call, Json::parse(text), ctx);
            ADD_FAILURE() << text << " was read";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(TouchTargets, WarnsForButtonsUnder96ReferencePixels) {
    ButtonScene f;  // Play is 200 x 100
    f.button("Tiny", at({0, 0}, {40, 40}));
    f.button("Flat", at({0, 0}, {100, 30}));
    // The limit is per side and 96 itself passes; Narrow fails on its width of 95 although it is
    // 200 tall.
    f.button("Exactly", at({0, 0}, {96, 96}));
    f.button("Narrow", at({0, 0}, {95, 200}));
    // 100 x 100 passes because the size is taken without the scale; at scale 0 it would otherwise
    // be flagged.
    SceneObject& popIn = f.button("PopIn", at({0, 0}, {100, 100}));
    popIn.setLocalScale({0, 0, 1});  // a panel's scale-in tween starts from 0
    SceneObject& hiddenPanel = f.widget("panel", at({0, 0}, {720, 1280}));
    f.button("Hidden", at({0, 0}, {20, 60}), &hiddenPanel);
    hiddenPanel.setActive(false);

    // Tiny, Flat, Narrow and Hidden, reported in the order they were made. Hidden is 20 x 60 and
    // counts although its panel is inactive.
    EXPECT_EQ(warnSmallTouchTargets(*f.scene, f.engine.services().log), 4);
    ASSERT_EQ(f.log.size(), 4u);
    EXPECT_NE(f.log[0].find("\"Tiny\" is 40 x 40"), std::string::npos) << f.log[0];
    EXPECT_NE(f.log[1].find("\"Flat\" is 100 x 30"), std::string::npos) << f.log[1];
    EXPECT_NE(f.log[2].find("\"Narrow\" is 95 x 200"), std::string::npos) << f.log[2];
    EXPECT_NE(f.log[3].find("\"Hidden\""), std::string::npos) << f.log[3];
}

}  // namespace
}  // namespace hr
