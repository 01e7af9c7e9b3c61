/*
 * Drives UI buttons through simulated pointer input and checks when a tap reaches the operation
 * named by the button. ButtonScene builds a scene with one probe component and one button, Play,
 * wired to it, and collects log lines through a listener. The tap tests send press, drag and
 * release steps and then read the probe's counter, the consumed flags or the log. The last two
 * tests check button configuration and touch target sizes without sending any input.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/widgets/ButtonCall.h"
#include "platform/widgets/TouchTargets.h"
#include "platform/widgets/UiComponents.h"

namespace hr {
namespace {

using test::at;
using test::UiFixture;

// The button finds this component by its type name and the method by the string registered in
// describe, so both strings must match what ButtonScene::button assigns.
struct MenuProbe : Behaviour {
    static constexpr std::string_view kTypeName = "MenuProbe";
    int plays = 0;
    void playbtn() { ++plays; }
    static void describe(Fields<MenuProbe>& f) { f.operation("playbtn", &MenuProbe::playbtn); }
};

// Looks at the pointer after the screens have had it, as a collider's pointer hook would.
struct PointerWatcher : Behaviour {
    static constexpr std::string_view kTypeName = "PointerWatcher";
    std::vector<bool> consumed;
    // Adds one entry per frame, so the vector can be compared step by step with the input
    // sequence.
    void lateFrame() override { consumed.push_back(services().input->pointerConsumed()); }
};

struct ButtonScene : UiFixture {
    MenuProbe& menu = scene->create("ui").addComponent<MenuProbe>();
    SceneObject& play = button("Play", at({260, 600}, {200, 100}));
    std::vector<std::string> log;
    int logListener = 0;

    ButtonScene() {
        logListener = engine.services().log.addListener([this](std::string_view l) { log.emplace_back(l); });
    }
    // The listener captures this and writes to log, so it must be removed before the members are
    // destroyed.
    ~ButtonScene() { engine.services().log.removeListener(logListener); }
    SceneObject& button(const std::string& name, const test::Place& p, SceneObject* parent = nullptr) {
        SceneObject& o = image(name, p, parent);
        Button& b = o.addComponent<Button>();
        b.target = "MenuProbe";
        b.operation = "playbtn";
        return o;
    }
};

// Play spans x 260 to 460 and y 600 to 700, so the first point is inside it and the second is
// outside.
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
    // Both pointer changes arrive before a frame runs, so the input has to remember the press even
    // though the pointer is already up when the frame looks at it.
    f.input.setPointer(false, kOnPlay);
    f.frames(1);
    EXPECT_EQ(f.menu.plays, 2);
}

TEST(ButtonTap, NoCallUnlessPressAndReleaseAreOnTheSameLiveButton) {
    struct Case {
        const char* name;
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
             f.button("Other", at({0, 0}, {200, 200}));
         },
         kOnPlay, kOffPlay},
    };
    // Every case gets a fresh scene, so a disabled button or an extra panel cannot affect the next
    // one.
    for (const auto& c : cases) {
        ButtonScene f;
        // Cases with an empty setup hold an empty std::function, and calling that would throw.
        if (c.setup) c.setup(f);
        f.press(c.down);
        f.release(c.up);
        EXPECT_EQ(f.menu.plays, 0) << c.name;
    }
}

TEST(ButtonTap, TappingTheIconInsideAButtonTapsTheButton) {
    ButtonScene f;
    // The icon's position is relative to Play, so it covers x 310 to 360 and y 625 to 675, and the
    // tap at (320, 650) hits both.
    f.image("icon", at({50, 25}, {50, 50}), &f.play);
    f.tap({320, 650});
    EXPECT_EQ(f.menu.plays, 1);
}

TEST(ButtonTap, PressOnAWidgetIsConsumedUntilRelease) {
    ButtonScene f;
    auto& watcher = f.scene->create("watcher").addComponent<PointerWatcher>();
    f.frames(1);  // the watcher starts
    // Drops what was recorded during the start-up frame, leaving exactly one entry for each of the
    // five steps below.
    watcher.consumed.clear();
    f.press(kOnPlay);
    f.drag(kOffPlay);  // the finger wanders off the button but the press is still the screen's
    f.release(kOffPlay);
    f.press(kOffPlay);  // on the field
    f.release(kOffPlay);
    // The frame of the release still counts as consumed. The second press starts on no widget, so
    // both of its frames are left unconsumed.
    EXPECT_EQ(watcher.consumed, (std::vector<bool>{true, true, true, false, false}));
}

TEST(ButtonTap, MissingTargetOrOperationIsLoggedNotFatal) {
    ButtonScene f;
    f.play.getComponent<Button>()->operation = "nosuch";
    f.tap(kOnPlay);
    f.play.getComponent<Button>()->target = "Nobody";
    f.tap(kOnPlay);
    // The size is asserted, not just expected, because the lines below index into the log.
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
    // The operation is still the unknown "quit" here, yet the target is the field reported, so a
    // bad target takes precedence.
    b.target = "UIScript";
    FieldProblem noTarget = b.validate(registry);
    EXPECT_EQ(noTarget.field, "target");
    EXPECT_EQ(noTarget.problem, "\"UIScript\" is not a known component type");
    for (const char* name : {"Widget", "TextLabel", "Image", "Button", "Joystick"})
        EXPECT_NE(registry.find(name), nullptr) << name;
}

TEST(TouchTargets, WarnsForButtonsUnder48ReferencePixels) {
    ButtonScene f;  // Play is 200 x 100
    f.button("Tiny", at({0, 0}, {40, 40}));
    f.button("Flat", at({0, 0}, {100, 30}));
    f.button("Exactly", at({0, 0}, {48, 48}));
    SceneObject& popIn = f.button("PopIn", at({0, 0}, {100, 100}));
    popIn.setLocalScale({0, 0, 1});  // a panel's scale-in tween starts from 0
    SceneObject& hiddenPanel = f.widget("panel", at({0, 0}, {720, 1280}));
    f.button("Hidden", at({0, 0}, {20, 60}), &hiddenPanel);
    hiddenPanel.setActive(false);

    // Tiny fails on both sides, Flat on its height of 30 and Hidden on its width of 20, even
    // though its panel is inactive. Exactly passes because 48 itself is allowed, and PopIn passes
    // because its zero scale is not counted.
    EXPECT_EQ(warnSmallTouchTargets(*f.scene, f.engine.services().log), 3);
    ASSERT_EQ(f.log.size(), 3u);
    EXPECT_NE(f.log[0].find("\"Tiny\" is 40 x 40"), std::string::npos) << f.log[0];
    EXPECT_NE(f.log[1].find("\"Flat\" is 100 x 30"), std::string::npos) << f.log[1];
    EXPECT_NE(f.log[2].find("\"Hidden\""), std::string::npos) << f.log[2];
}

}  // namespace
}  // namespace hr
