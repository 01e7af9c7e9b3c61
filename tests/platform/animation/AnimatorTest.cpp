/*
 * Plays small JSON animation states on scene objects, steps the scene at 60 frames a second and
 * compares local transforms with values worked out from the keys. The controller text goes once
 * into the shared library, where an Animator finds it by the name "Test". Position keys add to the
 * pose the object had, scale keys multiply it and rotation keys turn from it, so the objects start
 * away from the origin and at a scale other than 1. The last test runs two scenes side by side,
 * one with pictures and one without, and expects the same poses whenever the scene is read whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

using test::SceneFixture;

// Squash: the object flattens over 0.3 s while its child "Top" rises.
// Hop: loops every 0.6 s. Tilt: turns 90 degrees about x over 1 s.
const char* kTestController = R"({"states": {
    "Squash": {"length": 0.3, "tracks": [
        {"scale": [[0, 1, 1, 1], [0.3, 1, 0.1, 1]]},
        {"path": "Top", "position": [[0, 0, 0, 0], [0.2, 0, 1, 0]]}]},
    "Hop": {"loop": true, "length": 0.6, "tracks": [
        {"position": [[0, 0, 0, 0], [0.3, 0, 0.5, 0], [0.6, 0, 0, 0]]}]},
    "Tilt": {"tracks": [{"rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}]},
    "Ghost": {"length": 0.5, "tracks": [{"path": "Nobody", "scale": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]},
    "Wave": {"loop": true, "length": 0.5, "tracks": [
        {"path": "Top", "rotation": [[0, 0, 0, 0], [0.25, 0, 0, 40], [0.5, 0, 0, 0]]}]}
}})";

// The static runs its initialiser once per process, so many fixtures can call this while the
// shared library gets the controller a single time. The result is kept, and a parse error
// therefore fails each test that calls here, not just the first.
void addTestController() {
    static bool added = [] {
        std::string error;
        AnimationLibrary::shared().add(
            AnimationController::parse(nlohmann::json::parse(kTestController), "Test", "test", error));
        return error.empty();
    }();
    ASSERT_TRUE(added);
}

struct AnimatorScene : SceneFixture {
    // Members are built in this order: top needs patch as its parent, and the comma expression on
    // anim puts the controller in the library before the Animator exists.
    SceneObject& patch = scene->create("patch");
    SceneObject& top = scene->create("Top", &patch);
    Animator& anim = (addTestController(), patch.addComponent<Animator>());
    std::vector<std::string> log;
    int logListener = 0;

    // This rest pose makes the arithmetic visible: a scale key of 0.1 must give 2 * 0.1 = 0.2, and
    // a position key of 1 on Top must give 5 + 1 = 6.
    AnimatorScene() {
        logListener = engine.services().log.addListener([this](std::string_view l) { log.emplace_back(l); });
        anim.controller = "Test";
        patch.setLocalPosition({4, 0, 7});
        patch.setLocalScale({2, 2, 2});
        top.setLocalPosition({0, 5, 0});
    }
    // The listener holds a pointer to this fixture. This destructor runs before the base class
    // lets the engine go, so the log is still there to remove it from.
    ~AnimatorScene() { engine.services().log.removeListener(logListener); }
};

// Row two, worked: at 0.1 s the scale key is 1 - 0.9 * 0.1 / 0.3 = 0.7, times the rest scale 2
// gives 1.4; Top has done half of its 0.2 s rise, so 5 + 0.5 = 5.5.
TEST(Animator, PoseFollowsTheKeysOverTimeAndHoldsTheEnd) {
    AnimatorScene f;
    f.anim.play("Squash");
    EXPECT_EQ(f.anim.currentState(), "Squash");
    EXPECT_TRUE(f.anim.isPlaying());
    struct Step {
        int frames;  // at 60 per second
        float scaleY, topY;
        bool playing;
    } steps[] = {
        {0, 2.0f, 5.0f, true},    // the first key shows at once
        {6, 1.4f, 5.5f, true},    // 0.1 s
        {6, 0.8f, 6.0f, true},    // 0.2 s: Top's keys end here
        {6, 0.2f, 6.0f, false},   // 0.3 s: the end pose
        {30, 0.2f, 6.0f, false},  // and it stays
    };
    // The frame counts add up from row to row: 0, 6, 12, 18 and then 48 frames since play().
    for (const Step& s : steps) {
        f.frames(s.frames);
        EXPECT_NEAR(f.patch.localScale().y, s.scaleY, 1e-3f) << "after " << f.now() << " s";
        EXPECT_NEAR(f.patch.localScale().x, 2.0f, 1e-5f);
        EXPECT_NEAR(f.top.localPosition().y, s.topY, 1e-3f) << "after " << f.now() << " s";
        EXPECT_EQ(f.anim.isPlaying(), s.playing) << "after " << f.now() << " s";
    }
    EXPECT_EQ(f.anim.currentState(), "Squash");
    // Squash has no position track for the patch itself, so its place must come through unchanged.
    EXPECT_EQ(f.patch.localPosition(), (Vec3{4, 0, 7})) << "untouched channels stay";
    // Once ended, the game may move it again.
    f.patch.setLocalScale({3, 3, 3});
    f.frames(3);
    EXPECT_EQ(f.patch.localScale(), (Vec3{3, 3, 3}));
}

// Times wrap at 0.6 s: 54 frames are 0.9 s, which is 0.3 s into the loop and the top of the hop.
// Nine more make 1.05 s, or 0.45 s into it, halfway back down at 0.25. After another 120 frames
// the state time is 3.05 s wrapped, 0.05 s.
TEST(Animator, LoopingStateWrapsAndKeepsPlaying) {
    AnimatorScene f;
    f.anim.play("Hop");
    f.frames(54);  // 0.9 s: 0.3 s into the second hop
    EXPECT_NEAR(f.patch.localPosition().y, 0.5f, 1e-3f);
    f.frames(9);  // 1.05 s: halfway down
    EXPECT_NEAR(f.patch.localPosition().y, 0.25f, 1e-3f);
    f.frames(120);
    EXPECT_TRUE(f.anim.isPlaying());
    EXPECT_NEAR(f.anim.stateTime(), std::fmod(1.05f + 2.0f, 0.6f), 1e-3f);
}

TEST(Animator, RotationKeysTurnFromTheRestPose) {
    AnimatorScene f;
    f.patch.setLocalEulerAngles({0, 30, 0});
    f.anim.play("Tilt");
    f.frames(30);
    // Half of Tilt's one second gives 45 degrees about x. The key stands on the right of the
    // product, so it turns about the axes of the rest pose; the other order would give a different
    // rotation.
    Quat expected = Quat::euler({0, 30, 0}) * Quat::euler({45, 0, 0});
    EXPECT_LT(angleBetween(f.patch.localRotation(), expected), 0.05f);
}

TEST(Animator, DisabledOrFrozenHoldsThePose) {
    AnimatorScene f;
    f.anim.play("Squash");
    f.frames(6);
    f.anim.setEnabled(false);
    EXPECT_FALSE(f.anim.isPlaying());
    // Half a second would carry Squash well past its end at 0.3 s if its clock ran on. It has to
    // stand at 0.1 s, so that six frames after enabling it reaches 0.2 s and a scale of 0.8.
    f.frames(30);
    EXPECT_NEAR(f.patch.localScale().y, 1.4f, 1e-3f) << "held while disabled";
    f.anim.setEnabled(true);
    f.frames(6);
    EXPECT_NEAR(f.patch.localScale().y, 0.8f, 1e-3f) << "carries on where it stopped";
    f.engine.services().time.timeScale = 0;
    f.frames(30);
    EXPECT_NEAR(f.patch.localScale().y, 0.8f, 1e-3f) << "time scale 0 freezes it";
}

TEST(Animator, PlayingAgainRestartsAndLayersStack) {
    AnimatorScene f;
    f.anim.play("Squash");
    f.frames(12);
    f.anim.play("Squash");
    // No frame has run since play(), so the first key is applied by the call itself. It is also
    // measured from the original scale of 2, not from the 0.8 that the first twelve frames had
    // reached.
    EXPECT_NEAR(f.patch.localScale().y, 2.0f, 1e-3f);
    // The two states write different channels, scale and position, so both results show on the
    // same object. Each layer keeps its own state and end: after 0.3 s Squash is over while Hop
    // goes on.
    f.anim.play("Hop", 1);
    f.frames(18);  // 0.3 s on both layers
    EXPECT_NEAR(f.patch.localScale().y, 0.2f, 1e-3f);
    EXPECT_NEAR(f.patch.localPosition().y, 0.5f, 1e-3f);
    EXPECT_EQ(f.anim.currentState(0), "Squash");
    EXPECT_EQ(f.anim.currentState(1), "Hop");
    EXPECT_FALSE(f.anim.isPlaying(0));
    EXPECT_TRUE(f.anim.isPlaying(1));
}

TEST(Animator, UnknownStateOrChildIsLoggedOnceAndSkipped) {
    AnimatorScene f;
    f.anim.play("Squash");
    f.anim.play("Sqush");
    f.anim.play("Sqush");
    EXPECT_EQ(f.anim.currentState(), "Squash") << "the state playing goes on";
    f.anim.play("Ghost", 1);
    f.frames(40);
    // Two lines for three faulty requests: the repeated "Sqush" is reported once, and Ghost's
    // missing child once although 40 frames went by.
    ASSERT_EQ(f.log.size(), 2u);
    EXPECT_EQ(f.log[0], "Animator on \"patch\": controller \"Test\" has no state \"Sqush\"");
    EXPECT_NE(f.log[1].find("animates \"Nobody\", which is not a child here"), std::string::npos) << f.log[1];
    EXPECT_EQ(validateState("Test", "Sqush"), "animation controller \"Test\" has no state \"Sqush\"");
}

TEST(Animator, EntryStatePlaysWhenItFirstGoesLive) {
    AnimatorScene f;
    SceneObject& villager = f.scene->create("villager");
    // The object is switched off before the Animator is added, so the fields can be filled in
    // before it first goes live.
    villager.setActive(false);
    Animator& a = villager.addComponent<Animator>();
    a.controller = "Test";
    a.entryState = "Hop";
    EXPECT_FALSE(a.validate(ComponentRegistry{}));
    f.frames(5);
    EXPECT_EQ(a.currentState(), "");
    villager.setActive(true);
    // Read straight after setActive(), with no frame between: going live starts the entry state.
    EXPECT_EQ(a.currentState(), "Hop");
    a.entryState = "Hopp";
    EXPECT_EQ(a.validate(ComponentRegistry{}).problem, "animation controller \"Test\" has no state \"Hopp\"");
}

TEST(Animator, CopiesFromATemplateAnimateOnTheirOwn) {
    addTestController();
    SceneFixture f;
    SceneObject& tmpl = f.scene->createTemplate("Patch");
    tmpl.addComponent<Animator>().controller = "Test";
    SceneObject& a = f.scene->instantiate(tmpl, {0, 0, 0}, {});
    SceneObject& b = f.scene->instantiate(tmpl, {10, 0, 0}, {});
    // Three Animators exist, but the template's own is not counted among those being animated.
    EXPECT_EQ(f.scene->system<AnimationSystem>().count(), 2u);
    a.getComponent<Animator>()->play("Hop");
    f.frames(18);
    b.getComponent<Animator>()->play("Hop");
    // The copies are 18 frames apart and still at one height: a is at 0.45 s on its way down, b at
    // 0.15 s on its way up, both 0.25.
    f.frames(9);
    EXPECT_NEAR(a.localPosition().y, 0.25f, 1e-3f);
    EXPECT_NEAR(b.localPosition().y, 0.25f, 1e-3f);
    EXPECT_NEAR(b.localPosition().x, 10.0f, 1e-5f) << "keys add to each copy's own place";
    f.scene->destroy(a);
    f.frames(1);
    EXPECT_EQ(f.scene->system<AnimationSystem>().count(), 1u);
}

// Two animators on one object: the one that joined later wins, whichever began first, and one
// whose clip has ended plays again when asked.
TEST(Animator, AnimatorsPoseInTheOrderTheyJoinedAndAnEndedOnePlaysAgain) {
    AnimatorScene f;
    Animator& second = f.patch.addComponent<Animator>();
    second.controller = "Test";
    second.play("Hop");
    f.frames(15);
    f.anim.play("Hop");  // from where the second has it, 0.42 up
    f.frames(6);         // the second at 0.35 s, on its way down; the first at 0.1 s
    // The second wrote last, so its height stands: 0.5 - 0.083, about 0.417. Had the first won,
    // 0.1 s of its hop on top of its 0.417 start would give about 0.58.
    EXPECT_NEAR(f.patch.localPosition().y, 0.5f - 0.5f * 0.05f / 0.3f, 1e-3f);
    second.setEnabled(false);
    f.anim.play("Squash");
    f.frames(30);
    EXPECT_FALSE(f.anim.isPlaying());
    f.patch.setLocalScale({3, 3, 3});
    f.frames(5);
    EXPECT_EQ(f.patch.localScale(), (Vec3{3, 3, 3})) << "ended: the game's to move";
    f.anim.play("Squash");
    f.frames(6);
    // 1.4 is 0.7 of the scale 2 the object had at the start. A rest taken anew from the scale of 3
    // would give 2.1.
    EXPECT_NEAR(f.patch.localScale().y, 1.4f, 1e-3f) << "from the rest it first had";
}

// A component only the picture reads, as a mesh.
struct Drawn : Component {
    static constexpr std::string_view kTypeName = "Drawn";
    bool drawnOnly() const override { return true; }
};

// Where no picture is made, a part only the picture reads is posed when a state starts or
// ends, or when the scene is read whole; it is then exactly where a pictured run has it,
// through layers, a pause and a restart. A part the game may read is posed every frame.
TEST(Animator, WithoutPicturesDrawnPartsArePosedWhenReadAndMatchAPicturedRun) {
    struct Run : AnimatorScene {
        Run(bool pictures, bool topIsRead) {
            engine.services().pictures = pictures;
            top.addComponent<Drawn>();
            // With a Camera beside the Drawn part, Top counts as something the game may read, and
            // it must then be posed each frame even without pictures.
            if (topIsRead) top.addComponent<Camera>();
        }
        void read() { scene->system<AnimationSystem>().poseHeldBack(); }
    };
    struct Step {
        const char* what;
        std::function<void(Animator&)> act;
        int frames;
        bool read;      // the scene is read whole after the frames
        bool heldBack;  // and a drawn-only Top is not yet where the pictured run has it
    } steps[] = {
        {"Squash begins", [](Animator& a) { a.play("Squash"); }, 6, true, true},
        {"Squash ends whole", [](Animator&) {}, 14, true, false},
        {"Wave over it", [](Animator& a) { a.play("Wave", 1); }, 10, false, false},
        {"paused", [](Animator& a) { a.setEnabled(false); }, 5, true, false},
        {"going on", [](Animator& a) { a.setEnabled(true); }, 7, false, false},
        {"Squash again under the wave", [](Animator& a) { a.play("Squash"); }, 3, true, true},
        {"the wave goes on", [](Animator&) {}, 5, false, false},
        {"Squash in the wave's place", [](Animator& a) { a.play("Squash", 1); }, 4, true, true},
    };
    for (bool topIsRead : {false, true}) {
        // Both runs get the same actions and frame counts, and keep their state from row to row,
        // so a lag left by one step is carried into the next.
        Run shown(true, topIsRead), held(false, topIsRead);
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.what) + (topIsRead ? ", Top read by the game" : ", Top drawn only"));
            s.act(shown.anim);
            s.act(held.anim);
            shown.frames(s.frames);
            held.frames(s.frames);
            // Reading would bring the held scene up to date, so rows that skip it let the next
            // action meet a part that is still behind.
            if (!s.read) continue;
            // Scale is left out because no state in the controller scales Top. The paused row
            // expects no lag, so switching the animator off has to pose the part too.
            const bool behind = held.top.localPosition() != shown.top.localPosition() ||
                                held.top.localRotation() != shown.top.localRotation();
            EXPECT_EQ(behind, s.heldBack && !topIsRead);
            held.read();
            // Compared without a tolerance: posing once after several frames must end at the same
            // values as posing on each of them.
            for (auto [a, b] : {std::pair{&shown.patch, &held.patch}, std::pair{&shown.top, &held.top}}) {
                EXPECT_EQ(a->localPosition(), b->localPosition()) << a->name();
                EXPECT_EQ(a->localRotation(), b->localRotation()) << a->name();
                EXPECT_EQ(a->localScale(), b->localScale()) << a->name();
            }
        }
    }
}

}  // namespace
}  // namespace hr
