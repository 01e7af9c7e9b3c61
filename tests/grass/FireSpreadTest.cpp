#include <gtest/gtest.h>

#include <cstdlib>

#include "GrassFixture.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hr {
namespace {

using test::GrassFixture;

// Matches the step of GrassFixture::frame(); the tolerances below are counted in these frames.
constexpr double kFrame = 1.0 / 60;

// Presses play and returns the time of the frame whose hooks first saw it: the fire's zero.
double play(GrassFixture& f) {
    UIScript::LevelStart = true;
    f.frame();
    return f.now();
}

// The fixture's fires, 20 s of them from the press of play; returns the fire's zero.
double burnFixture(GrassFixture& f) {
    f.load("fire_fixture.json");
    f.frame();
    const double t0 = play(f);
    f.until(t0 + 20);
    return t0;
}

// Each hop waits 2 s from the frame that lit the patch, so hop n may lag up to n frames.
void expectLitAfterHops(GrassFixture& f, const std::string& name, double t0, int hops) {
    double lit = f.firstTime(name, "BurningGrass");
    // firstTime() returns -1 for a patch that never burned, and stopping here avoids two
    // misleading time failures after it.
    ASSERT_GE(lit, 0) << name << " never caught fire";
    EXPECT_GE(lit, t0 + 2.0 * hops - 1e-6) << name;
    // One frame of lag per hop plus one to spare: for two hops the patch must light between 4 s
    // and 4 s + 3/60 s, which is 4.05 s.
    EXPECT_LE(lit, t0 + 2.0 * hops + (hops + 1) * kFrame) << name;
}

TEST(FireSpread, AlongARowEachPatchCatchesTwoSecondsAfterItsNeighbourAndBurnsOutFiveSecondsLater) {
    GrassFixture f;
    const double t0 = burnFixture(f);
    for (int n = 0; n < 6; ++n) {
        std::string name = "Row_0_" + std::to_string(n);
        SCOPED_TRACE(name);
        double lit = n == 0 ? t0 : f.firstTime(name, "BurningGrass");
        if (n > 0) expectLitAfterHops(f, name, t0, n);
        double out = f.firstTime(name, "BurnedGrass");
        EXPECT_NEAR(out - lit, 5.0, 1.5 * kFrame);
        EXPECT_EQ(f.tags[name].size(), n == 0 ? 2u : 3u) << "Grass, BurningGrass, BurnedGrass: each once";
    }
}

// The field's obstacles and tracks are firebreaks by the spread rays alone: water, a rock and a
// tree stop the ray that hits them, a dirt track or a bridge leaves a gap it does not reach across.
TEST(FireSpread, WaterRocksTreesTracksAndBridgesStopIt) {
    GrassFixture f;
    const double t0 = burnFixture(f);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::string row = "Break_" + std::to_string(r) + "_";
        expectLitAfterHops(f, row + "1", t0, 1);
        for (const char* c : {"3", "4"}) EXPECT_LT(f.firstTime(row + c, "BurningGrass"), 0) << "beyond the break";
    }
}

TEST(FireSpread, InAGridFireTakesTwoSecondsPerAxisStepSoADiagonalIsReachedOnlyThroughANeighbour) {
    GrassFixture f;
    const double t0 = burnFixture(f);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (r == 2 && c == 2) continue;
            std::string name = "Grid_" + std::to_string(r) + "_" + std::to_string(c);
            expectLitAfterHops(f, name, t0, std::abs(r - 2) + std::abs(c - 2));
        }
}

TEST(FireSpread, APatchReachedByTwoBurningNeighboursInOneFrameIsLitOnce) {
    GrassFixture f;
    f.load("fire_fixture.json");
    f.frame();
    double t0 = play(f);
    // Grid_1_1 and its three diagonal twins are reached by two neighbours at once at 4 s.
    f.until(t0 + 4.5);
    // Every lit patch waits on its burn-out, and on its 2 s spread while that is due: a patch
    // lit twice would wait twice.
    size_t expected = 0;
    // Works out from the tags how many waits there should be, for comparison with the engine's own
    // count. At 4.5 s a patch lit at 4 s has both waits open and counts 2, while one lit at 2 s
    // has already spread and counts 1.
    for (SceneObject* o : f.scene().objects()) {
        auto* g = o->getComponent<GrassScript>();
        if (!g || o->compareTag("Grass") || o->compareTag("CollectedGrass")) continue;
        if (o->compareTag("BurnedGrass") && f.firstTime(o->name(), "BurningGrass") < 0) continue;  // authored so
        // Starting patches count from play, because their waits begin only then.
        double lit = g->ThisisStart ? t0 : f.firstTime(o->name(), "BurningGrass");
        expected += 1 + (f.now() - lit < 2 ? 1 : 0);
    }
    EXPECT_EQ(f.tag("Grid_1_1"), "BurningGrass");
    EXPECT_EQ(f.scene().sequences().waiting(), expected);
}

TEST(FireSpread, AGapACutPatchOrABurntPatchStopsTheFire) {
    GrassFixture f;
    burnFixture(f);
    struct Case {
        const char* patch;
        const char* tag;
    };
    const Case cases[] = {
        {"Blocked_0_1", "BurnedGrass"},                                     // next to the start
        {"Blocked_0_3", "Grass"},                                           // beyond a gap wider than the ray
        {"Blocked_0_4", "Grass"},       {"Blocked_1_1", "CollectedGrass"},  // cut by the vehicle: never burns
        {"Blocked_1_2", "Grass"},       {"Blocked_2_1", "BurnedGrass"},     // burnt out before: passes nothing on
        {"Blocked_2_2", "Grass"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.tag(c.patch), c.tag) << c.patch;
}

TEST(FireSpread, StartingPatchesBurnAtOnceButSpreadOnlyOncePlayIsPressedWhileTheLevelIsNotLost) {
    struct Case {
        const char* what;
        bool play;
        bool failedBefore;
        bool spreads;
    };
    const Case cases[] = {
        {"menu still up", false, false, false},
        {"level lost before play", true, true, false},
        {"play pressed", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrassFixture f;
        f.load("fire_fixture.json");
        // The first frame runs before either flag is set, so the starting patch is seen burning
        // without play.
        f.frame();
        EXPECT_EQ(f.tag("Row_0_0"), "BurningGrass");
        auto* flames = f.object("Row_0_0").getComponent<ParticleEffect>();
        EXPECT_TRUE(flames->isEmitting());
        EXPECT_FALSE(f.object("Row_0_1").getComponent<ParticleEffect>()->isEmitting());
        GameManagerScript::LevelFailed = c.failedBefore;
        UIScript::LevelStart = c.play;
        f.seconds(10);
        // By 10 s a lit neighbour may be burning or burnt out, so the check only asks whether it
        // is still "Grass".
        EXPECT_EQ(f.tag("Row_0_1") != "Grass", c.spreads);
        // Without a running level the burn-out wait never starts either, and the starting patch
        // keeps burning.
        EXPECT_EQ(f.tag("Row_0_0"), c.spreads ? "BurnedGrass" : "BurningGrass");
    }
}

TEST(FireSpread, ALitPatchCarvesTheNavmeshAndEndsGreyWithoutFlames) {
    GrassFixture f;
    f.load("fire_fixture.json");
    f.frame();
    double t0 = play(f);
    SceneObject& lit = f.object("Row_0_1");
    SceneObject& start = f.object("Row_0_0");
    // Row_0_1 caught fire at 2 s, so it is half a second into its burn.
    f.until(t0 + 2.5);
    EXPECT_TRUE(lit.getComponent<NavObstacle>()->carving());
    // carving() is the setting on the obstacle, while carved() tells whether the navmesh really
    // has the hole; the first alone would not prove that.
    EXPECT_TRUE(lit.getComponent<NavObstacle>()->carved()) << "the hole is in the fixture's navmesh";
    EXPECT_TRUE(lit.getComponent<ParticleEffect>()->isEmitting());
    EXPECT_FALSE(start.getComponent<NavObstacle>()->carving()) << "a starting patch keeps the scene's setting";
    f.until(t0 + 30);
    const Color grey = lit.getComponent<GrassScript>()->Grey;
    for (SceneObject* o : {&lit, &start}) {
        EXPECT_EQ(o->tag(), "BurnedGrass");
        EXPECT_FALSE(o->getComponent<ParticleEffect>()->isEmitting());
        const Color c = o->getComponent<MeshRenderer>()->materials.at(0);
        // Alpha is left out; the script's Grey is compared by its three colour channels only.
        EXPECT_TRUE(c.r == grey.r && c.g == grey.g && c.b == grey.b) << o->name();
    }
}

TEST(FireSpread, RaysReachTriggerAndSolidPatchesButNeverTheCastingPatch) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger colliders" : "solid colliders");
        GrassFixture f;
        f.empty();
        f.patch("A", {0, 0, 0}, true, trigger);
        // The boxes are one unit wide and stand 0.9 apart, so neighbours overlap by 0.1.
        f.patch("B", {0.9f, 0, 0}, false, trigger);
        f.patch("C", {1.8f, 0, 0}, false, trigger);
        f.frame();
        double t0 = play(f);
        f.until(t0 + 4.5);
        // A ray stopped by the casting patch's own collider would light nothing.
        expectLitAfterHops(f, "B", t0, 1);
        expectLitAfterHops(f, "C", t0, 2);
    }
}

TEST(FireSpread, ANeighbourScreenedAtTwoSecondsCatchesFireWhenThePatchBurnsOutAtFive) {
    GrassFixture f;
    f.empty();
    f.patch("A", {0, 0, 0}, true);
    f.patch("B", {0.9f, 0, 0});
    // A hay piece lying between the two until 3 s takes the 2 s ray.
    SceneObject& hay = f.scene().create("Hay");
    hay.setTag("RedHay");
    // The hay box reaches from 0.25 to 0.45 on x, while the near face of B lies at 0.9 - 0.5 =
    // 0.4. A ray from A along x therefore meets the hay first.
    hay.setPosition({0.35f, 0, 0});
    auto& box = hay.addComponent<BoxCollider>();
    box.setSize({0.2f, 0.2f, 0.2f});
    box.setTrigger(true);
    f.frame();
    double t0 = play(f);
    f.until(t0 + 3);
    EXPECT_EQ(f.tag("B"), "Grass");
    // Removed after the 2 s ray and before the burn-out, so only a second cast at 5 s can light B.
    f.scene().destroy(hay);
    f.until(t0 + 5.5);
    double lit = f.firstTime("B", "BurningGrass");
    EXPECT_NEAR(lit - t0, 5, 2 * kFrame);
}

}  // namespace
}  // namespace hr
