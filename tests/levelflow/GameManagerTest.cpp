/*
 * Plays a level on LevelFixture from its start through the intro to victory or defeat, and checks
 * poses, store, sounds and panels at chosen moments. The end tests first run to 2.5 s, when the
 * intro is over, then call an end function and measure from that moment. until() takes a time on
 * the level's clock, seconds() a span from now. LevelDone and LevelFailed are static and outlive a
 * fixture, so a new level has to clear them itself.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "levelflow/StoredKeys.h"
#include "platform/render/CameraMath.h"
#include "platform/widgets/Layout.h"

namespace hr {
namespace {

using test::LevelFixture;

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

float pitchOf(const SceneObject& o) { return o.localEulerAngles().x; }

TEST(LevelStart, ANewLevelStartsWithBothFlagsClearAndEmptyCounters) {
    // Raised before the fixture exists, so the checks below show that building a level clears
    // leftovers. No frame is run in between.
    GameManagerScript::LevelDone = true;
    GameManagerScript::LevelFailed = true;
    LevelFixture level(3, [](Store& s) {
        s.set(keys::Grass, 7);
        s.set(keys::Cash, 9);
        s.set(keys::Gem, 4);
    });
    EXPECT_FALSE(GameManagerScript::LevelDone);
    EXPECT_FALSE(GameManagerScript::LevelFailed);
    EXPECT_EQ(level.store->get(keys::Grass), 0);
    EXPECT_EQ(level.store->get(keys::Cash), 0);
    // Gems carry over between levels, while hay and cash start again from 0.
    EXPECT_EQ(level.store->get(keys::Gem), 4);
}

TEST(LevelStart, AReloadAfterAWonAndLostLevelStartsClean) {
    LevelFixture level;
    level.seconds(2.5);
    // Both end sequences are still under way when the retry comes, so the reload has to cope with
    // unfinished work as well as raised flags.
    level.manager().LevelDoneFunction();
    level.manager().levelfailedfunc();
    level.store->set(keys::Grass, 3);
    level.store->set(keys::Cash, 12);
    level.ui().retrybtn();
    level.frames(1);
    EXPECT_FALSE(GameManagerScript::LevelDone);
    EXPECT_FALSE(GameManagerScript::LevelFailed);
    EXPECT_EQ(level.store->get(keys::Grass), 0);
    EXPECT_EQ(level.store->get(keys::Cash), 0);
}

// Starts a tween from the load hook, the earliest point these tests use, to lift its object to y =
// 2 in half a second.
struct LiftOnLoad : Behaviour {
    static constexpr std::string_view kTypeName = "LiftOnLoad";
    void load() override { services().tweens->moveY(sceneObject(), 2, 0.5f); }
};

TEST(LevelStart, TweensStartedByLoadHooksBeforeTheManagersRunOn) {
    LevelFixture level;
    level.engine.setSceneList(21, [](int i, Services& s, std::string&) {
        return test::buildLevel(i, s, [](Scene& scene) { scene.create("Lift").addComponent<LiftOnLoad>(); });
    });
    level.engine.requestScene(2);
    // Twice the tween's length. A level start that dropped running tweens would leave Lift short
    // of 2.
    level.seconds(1);
    EXPECT_EQ(level.object("Lift").position().y, 2);
}

TEST(Intro, FirstFramePutsVehicleTenBackAndTheCameraHighAndSteep) {
    LevelFixture level;
    EXPECT_TRUE(level.object("EngineSound").activeSelf()) << "the engine sound starts with the intro";
    expectNear(level.object("Tractor").position(), test::kVehicleStart);  // nothing moves inside the start hook

    level.frames(1);
    SceneObject& cam = level.object("Main Camera");
    // The slack is for the way back to the start place, which may already have begun in this
    // frame.
    EXPECT_NEAR(level.object("Tractor").position().z, test::kVehicleStart.z - 10, 0.2f);
    EXPECT_EQ(cam.localPosition(), (Vec3{3, 15, -15}));
    EXPECT_NEAR(pitchOf(cam), 50, 1e-3f);
    EXPECT_EQ(level.camera().fieldOfView, 50);
    EXPECT_TRUE(level.rig().dontfollow);
}

TEST(Intro, EndsInTheStartFramingWithTheRigFollowingAndTheMenuShown) {
    LevelFixture level;
    // The two times bracket the hand-over: the rig is still off at 1.5 s and follows by 2.1 s.
    level.until(1.5);
    EXPECT_TRUE(level.rig().dontfollow) << "the rig stays off while the camera swings down";
    level.until(2.1);
    SceneObject& cam = level.object("Main Camera");
    expectNear(level.object("Tractor").position(), test::kVehicleStart, 1e-3f);
    EXPECT_NEAR(pitchOf(cam), 35, 1e-3f) << "the scene's pose";
    EXPECT_FLOAT_EQ(level.camera().fieldOfView, 60);
    EXPECT_FALSE(level.rig().dontfollow);
    // The scene's pose drawn back along its view until the gate's zone, 32 m ahead, shows
    // below the HUD's band, with the vehicle still in the picture.
    EXPECT_GT(dot(test::kCameraStart - cam.position(), cam.forward()), 1);
    // Both ends of the yard must be visible at once: the gate's zone far ahead and the vehicle
    // close by.
    for (Vec3 p : {test::kGateZoneAt, test::kVehicleStart}) {
        Vec3 on = worldToScreenPoint(level.camera(), p);
        // Checked first because a point behind the camera can also project to coordinates inside
        // the canvas.
        EXPECT_GT(on.z, 0);
        EXPECT_GT(on.y, 0);
        // Screen y grows upwards, so the HUD's band is the top 12 percent: on a canvas 1280 high,
        // points must stay below 1126.4.
        EXPECT_LT(on.y, kCanvasSize.y * (1 - 0.12f));
        EXPECT_GT(on.x, 0);
        EXPECT_LT(on.x, kCanvasSize.x);
    }
    EXPECT_LT(level.object("MainMenu").localScale().x, 1) << "the menu grows in over a second";
    level.until(3.1);
    EXPECT_EQ(level.object("MainMenu").localScale(), (Vec3{1, 1, 1}));
}

// Each end function, called twice in a row, runs its sequence once: one closing sound, one
// hand-over to the end screen, one drive along +x.
struct EndCase {
    const char* name;
    // A member pointer, so that one loop can run both ends on whichever manager the fresh level
    // holds.
    void (GameManagerScript::*end)();
    // Clip and source object joined by @, the form in which the fixture counts sounds.
    const char* closingSound;
    // Seconds from the call of the end function to its closing sound.
    double closingAt;
};

TEST(LevelEnd, TwoCallsOfAnEndFunctionStartOneSequence) {
    const EndCase cases[] = {{"victory", &GameManagerScript::LevelDoneFunction, "victory@GameManager", 5},
                             {"defeat", &GameManagerScript::levelfailedfunc, "defeat@GameManager", 4}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so that flags and recorded sounds of the first end don't
        // count in the second.
        LevelFixture level;
        level.until(2.5);
        GameManagerScript& gm = level.manager();
        double t0 = level.now();
        (gm.*c.end)();
        (gm.*c.end)();
        level.until(t0 + c.closingAt - 0.1);
        EXPECT_EQ(level.count(c.closingSound), 0);
        // A second sequence started by the repeated call would have played its sound by now too,
        // making the count 2. For victory the window runs from 4.9 to 5.5 s after the calls.
        level.until(t0 + c.closingAt + 0.5);
        EXPECT_EQ(level.count(c.closingSound), 1);
    }
}

TEST(LevelEnd, VictoryTakesTheControlsAtOnceAndDrivesTheVehicleOut) {
    LevelFixture level;
    level.until(2.5);
    level.ui().playbtn();
    level.frames(1);
    level.manager().LevelDoneFunction();
    // Times below count from the victory call: the vehicle stands until at least 1.2 s, is driving
    // by 2.4 s, and the complete screen begins between 3.9 and 4.1 s.
    double t0 = level.now();
    // No frame has run since the call, so the controls must go inside the call itself, not in a
    // later step of the sequence.
    EXPECT_FALSE(level.joystick().enabled());
    EXPECT_TRUE(level.body().isKinematic());

    level.joystick().horizontal = 1;  // no input reaches the vehicle any more
    level.until(t0 + 1.2);
    expectNear(level.object("Tractor").position(), test::kVehicleStart, 1e-3f);

    level.until(t0 + 2.4);  // the barrier has sunk and the vehicle faces +x
    EXPECT_NEAR(level.object("UnlockPlace").localPosition().y, -5, 1e-4f);
    EXPECT_NEAR(level.object("Tractor").eulerAngles().y, 90, 1e-2f);
    EXPECT_GT(level.object("Tractor").position().x, test::kVehicleStart.x + 1);
    EXPECT_FALSE(level.rig().dontfollow) << "the rig follows the drive";

    level.until(t0 + 3.9);
    EXPECT_TRUE(level.rig().dontfollow);
    EXPECT_EQ(level.store->get(keys::Level), 0) << "the complete screen has not begun";
    level.until(t0 + 4.1);
    EXPECT_EQ(level.store->get(keys::Level), 1);
    EXPECT_FLOAT_EQ(level.camera().fieldOfView, 40);
    level.until(t0 + 6);
    // The drive ends 15 units along +x, after which the vehicle has turned on from 90 to 180
    // degrees.
    EXPECT_NEAR(level.object("Tractor").position().x, test::kVehicleStart.x + 15, 1e-3f);
    EXPECT_NEAR(level.object("Tractor").eulerAngles().y, 180, 1e-2f);
    EXPECT_EQ(level.count("victory@GameManager"), 1);
}

TEST(LevelEnd, DefeatShakesClosesInAndLeavesTheStoredLevelAlone) {
    // Starts with a stored level other than 0, so that both a reset and an advance would show at
    // the end.
    LevelFixture level(5, [](Store& s) { s.set(keys::Level, 4); });
    level.until(2.5);
    // Taken before the call, because the shake and the move closer start from this framing.
    const Vec3 framed = level.object("Main Camera").position();
    level.manager().levelfailedfunc();
    double t0 = level.now();
    EXPECT_EQ(level.count(HapticPattern::Failure), 1);
    EXPECT_EQ(level.count("explosion@GameManager"), 1);
    EXPECT_FALSE(level.joystick().enabled());
    EXPECT_FALSE(level.object("FireLoop").activeSelf());

    level.until(t0 + 1.05);
    EXPECT_TRUE(level.object("FireLoop").activeSelf());
    EXPECT_TRUE(level.rig().dontfollow);
    level.until(t0 + 2.05);
    // The shake must leave no lasting shift in z: what remains is the camera's move of 1 towards
    // the scene.
    EXPECT_NEAR(level.object("Main Camera").position().z, framed.z + 1, 1e-2f);
    EXPECT_FLOAT_EQ(level.camera().fieldOfView, 40);
    level.until(t0 + 4.1);
    EXPECT_EQ(level.count("defeat@GameManager"), 1);
    EXPECT_EQ(level.store->get(keys::Level), 4);
    EXPECT_NEAR(level.widget("LFTop").anchoredPosition.y, 0, 1e-4f);
    // The complete panel shares the end screen's layout but must stay out of view after a defeat.
    EXPECT_NEAR(level.widget("LCTop").anchoredPosition.y, test::kPanelOffscreen, 1e-4f);
}

TEST(LevelEnd, AFailureAfterAVictoryStillRunsTheDefeat) {
    LevelFixture level;
    level.until(2.5);
    level.manager().LevelDoneFunction();
    level.seconds(0.5);
    // The guard against repeated calls holds for each end on its own, so a running victory does
    // not block the defeat.
    level.manager().levelfailedfunc();
    // Now 5.5 s after the victory call and 5 s after the defeat, past both closing sounds at 5 and
    // 4 s.
    level.seconds(5);
    EXPECT_EQ(level.count("victory@GameManager"), 1);
    EXPECT_EQ(level.count("defeat@GameManager"), 1);
}

TEST(Progress, AdjustProgressOnlyWritesTheLogLine) {
    LevelFixture level;
    level.until(2.5);
    // Store and sound count are compared with these snapshots, as the intro may have left entries
    // of its own.
    auto before = level.store->all();
    size_t sounds = level.sounds.size();
    level.manager().adjustprogress();
    // Compares the whole log, so the level must also have written nothing during its first 2.5 s.
    EXPECT_EQ(level.logLines, std::vector<std::string>{"PROGRESS EVENT!"});
    EXPECT_EQ(level.store->all(), before);
    EXPECT_EQ(level.sounds.size(), sounds);
    EXPECT_FALSE(GameManagerScript::LevelDone || GameManagerScript::LevelFailed);
}

}  // namespace
}  // namespace hr
