/*
 * Drives a Joystick with pointer steps and with held keys and checks the horizontal and vertical
 * values it gives. Which source counts depends on the state: a drag that began on the stick's area
 * wins over the keys, the keys steer otherwise, and a stick that is switched off reads zero. The
 * last tests check what lies over the area and when a newly made joystick starts to be steered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "UiFixture.h"

namespace hr {
namespace {

using test::at;
using test::UiFixture;

// The "Movement" stick takes the lower half of the screen, radius 120.
struct StickScene : UiFixture {
    SceneObject& area = widget("Movement", at({0, 0}, {720, 640}));
    Joystick& stick = area.addComponent<Joystick>();

    Vec2 axes() const { return {stick.horizontal, stick.vertical}; }
};

void expectAxes(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST(Joystick, DragGivesOffsetOverRadiusClampedToTheCircle) {
    // Offsets are divided by the radius of 120: (-30, 90) gives (-0.25, 0.75). Beyond the circle
    // the direction is kept and the length cut to 1: (300, 400) is 500 long and gives (0.6, 0.8).
    struct Case {
        Vec2 offset, axes;
    } cases[] = {
        {{0, 0}, {0, 0}},   {{60, 0}, {0.5f, 0}},       {{0, -60}, {0, -0.5f}}, {{-30, 90}, {-0.25f, 0.75f}},
        {{120, 0}, {1, 0}}, {{300, 400}, {0.6f, 0.8f}}, {{-500, 0}, {-1, 0}},
    };
    StickScene f;
    const Vec2 down{200, 300};
    f.press(down);
    EXPECT_TRUE(f.stick.dragging);
    EXPECT_EQ(f.stick.centre, down) << "the stick floats to where the finger lands";
    for (const Case& c : cases) {
        // The rows share one press, and each offset counts from where the finger landed, not from
        // the row before.
        f.drag(down + c.offset);
        expectAxes(f.axes(), c.axes, "offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
    }
    f.release(down + Vec2{300, 400});
    expectAxes(f.axes(), {0, 0}, "released");
    EXPECT_FALSE(f.stick.dragging);
}

TEST(Joystick, PressOutsideItsAreaDoesNotGrabIt) {
    StickScene f;
    f.press({360, 1000});
    f.drag({360, 1100});
    EXPECT_FALSE(f.stick.dragging);
    expectAxes(f.axes(), {0, 0}, "upper screen");
}

TEST(Joystick, KeysSteerWhenNoDragDoes) {
    StickScene f;
    f.input.setStick({1, 1});  // right and up held together
    f.frames(1);
    expectAxes(f.axes(), {1, 1}, "keys are not normalised together");
    f.press({200, 300});
    // 60 below the landing point, so -60 / 120 = -0.5; the held keys add nothing to it.
    f.drag({200, 240});
    expectAxes(f.axes(), {0, -0.5f}, "the drag wins while it lasts");
    f.release({200, 240});
    f.frames(1);
    expectAxes(f.axes(), {1, 1}, "keys again");
    f.input.setStick({0, 0});
    f.frames(1);
    expectAxes(f.axes(), {0, 0}, "keys let go");
}

TEST(Joystick, DisabledOrInactiveReadsZeroAndIgnoresTouches) {
    struct Case {
        const char* name;
        void (*off)(StickScene&);
    } cases[] = {
        {"component disabled", [](StickScene& f) { f.stick.setEnabled(false); }},
        {"object inactive", [](StickScene& f) { f.area.setActive(false); }},
    };
    for (const Case& c : cases) {
        StickScene f;
        f.input.setStick({1, 1});
        // The keys are held before the stick goes off, so a zero reading shows that it ignores
        // keys as well as touches.
        c.off(f);
        f.press({200, 300});
        f.drag({260, 300});
        EXPECT_FALSE(f.stick.dragging) << c.name;
        expectAxes(f.axes(), {0, 0}, c.name);
    }
}

TEST(Joystick, SwitchedOffMidDragDropsTheDrag) {
    StickScene f;
    f.press({200, 300});
    f.drag({260, 300});
    f.stick.setEnabled(false);
    f.drag({320, 300});
    expectAxes(f.axes(), {0, 0}, "while off");
    // The finger has been down the whole time. Taking up a drag needs a new press, so the next
    // move must leave the axes at zero, not at the 1 that 120 / 120 would give.
    f.stick.setEnabled(true);
    f.drag({320, 300});
    expectAxes(f.axes(), {0, 0}, "back on: the old drag does not come back");
    EXPECT_FALSE(f.stick.dragging);
}

TEST(Joystick, AButtonOverTheStickAreaTakesTheTouch) {
    StickScene f;
    SceneObject& pause = f.image("Pause", at({600, 500}, {100, 100}));
    pause.addComponent<Button>();
    f.press({650, 550});
    EXPECT_FALSE(f.stick.dragging);
    EXPECT_TRUE(pause.getComponent<Button>()->pressed);
}

TEST(Joystick, APictureThatTakesNoPointerLetsTheDragThrough) {
    StickScene f;
    // A hint drawn over the stick's area: a hand and a faint stick.
    SceneObject& hint = f.image("Hint", at({100, 100}, {500, 500}));
    f.press({300, 300});
    EXPECT_FALSE(f.stick.dragging) << "a picture that takes the pointer covers the stick";
    // The press decides who gets the drag, so the finger has to lift and land again after
    // takesPointer changes.
    f.release({300, 300});
    hint.getComponent<Image>()->takesPointer = false;
    f.press({300, 300});
    EXPECT_TRUE(f.stick.dragging);
}

// Runs `act` once, in the late-frame step: after the screens have steered and before the
// frame's destructions, where a sequence or a late hook may make a joystick.
struct LateOnce : Behaviour {
    static constexpr std::string_view kTypeName = "LateOnce";
    std::function<void(Scene&)> act;
    void lateFrame() override {
        // std::exchange empties act before the call, so a later frame finds nothing to run.
        if (act) std::exchange(act, nullptr)(scene());
    }
};

TEST(Joystick, OneThatJoinsTheSceneIsSteeredFromTheNextFrame) {
    struct Case {
        const char* name;
        void (*join)(Scene&);
    } cases[] = {
        {"made in the frame another object goes",
         [](Scene& s) {
             // One object goes and one comes in the same frame, so the number of objects alone
             // would not show that a joystick has appeared.
             s.destroy(*s.find("Hay"));
             SceneObject& o = s.create("Stick");
             o.addComponent<Widget>();
             o.addComponent<Joystick>();
         }},
        {"added to an object already there", [](Scene& s) { s.find("Hay")->addComponent<Joystick>(); }},
    };
    for (const Case& c : cases) {
        UiFixture f;
        f.scene->create("Hay").addComponent<Widget>();
        f.scene->create("Helper").addComponent<LateOnce>().act = c.join;
        f.input.setStick({1, 0});
        // Room for the late hook to run and for a whole frame after it, in which the new stick is
        // steered.
        f.frames(3);
        std::vector<Joystick*> sticks;
        f.scene->findObjectsOfType(sticks);
        ASSERT_EQ(sticks.size(), 1u) << c.name;
        expectAxes({sticks[0]->horizontal, sticks[0]->vertical}, {1, 0}, c.name);
    }
}

}  // namespace
}  // namespace hr
