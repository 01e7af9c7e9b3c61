/*
 * Calls the button handlers and end screens of the UI directly and checks their effect on time,
 * joystick, store, pending scene and panels. A handler's own effects are checked straight after
 * the call, while anything tweened is checked after game time has been advanced. A scene change is
 * merely pending until the next frame, which lets the tests look at the store both before and
 * after the reload. The end screens run as a chain of one-second steps, so their checks sit just
 * before and just after each whole second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LevelFixture.h"
#include "UIScriptAccess.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::LevelFixture;

TEST(ScreensStart, ResetsTimeAndPlayAndShowsTheSceneIndex) {
    const std::pair<int, const char*> cases[] = {{1, "Level: 1"}, {7, "Level: 7"}, {20, "Level: 20"}};
    for (auto [index, text] : cases) {
        // LevelStart is static and survives a scene change; setting it first shows that the new
        // scene clears it.
        UIScript::LevelStart = true;
        LevelFixture level(index, [](Store&) {});
        EXPECT_EQ(level.object("LevelLabel").getComponent<TextLabel>()->text, text);
        EXPECT_FALSE(UIScript::LevelStart);
        EXPECT_FALSE(level.joystick().enabled());
        EXPECT_EQ(level.ui().thisjoystick.get(), &level.joystick());
        UIScriptAccess a{level.ui()};
        EXPECT_EQ(a.ps().get(), &level.vehicle());
        EXPECT_EQ(a.cam().get(), &level.object("Main Camera"));
    }
}

TEST(ScreensStart, ASceneLoadedWhilePausedRunsAtFullSpeed) {
    LevelFixture level;
    level.until(2.5);
    // Time is left at scale 0 with no resume, so the scene that retry loads has to restore the
    // scale by itself.
    level.ui().pausebtn();
    level.ui().retrybtn();
    level.frames(1);
    EXPECT_EQ(level.services().time.timeScale, 1);
    level.frames(135);  // frames, not game seconds: those would stand still if the pause held
    EXPECT_NEAR(level.object("Tractor").position().z, test::kVehicleStart.z, 1e-3f) << "the new intro has run";
}

TEST(PlayButton, StartsPlay) {
    LevelFixture level;
    level.until(3.2);
    // Emptied so that the exact list compared below holds nothing but the button's own sounds.
    level.sounds.clear();
    level.ui().playbtn();
    EXPECT_TRUE(UIScript::LevelStart);
    EXPECT_TRUE(level.joystick().enabled());
    EXPECT_EQ(level.sounds, (std::vector<std::string>{"engine_hum@UI", "click@UI"}));
    EXPECT_EQ(level.haptics, std::vector<HapticPattern>{HapticPattern::RigidImpact});
    // The menu swap has finished after about a second; the exact scales of 0 and 1 hold only from
    // then on.
    level.seconds(1.05);
    EXPECT_EQ(level.object("MainMenu").localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(level.object("GameUI").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(level.object("EngineSound").activeSelf());
}

TEST(PauseButtons, PauseFreezesTheGameAndResumeGivesItBack) {
    LevelFixture level;
    level.until(2.5);
    level.ui().playbtn();
    // With the stick held ahead the vehicle would move in every physics step, so a position that
    // stays the same proves the freeze.
    level.engine.input().setStick({0, 1});
    // Half a second after play, inside the time the menu swap is given to finish, so a tween that
    // ignored the pause could show in the scale.
    level.seconds(0.5);
    level.haptics.clear();
    level.sounds.clear();

    level.ui().pausebtn();
    EXPECT_EQ(level.services().time.timeScale, 0);
    EXPECT_FALSE(level.joystick().enabled());
    EXPECT_TRUE(level.object("PauseMenu").activeSelf());
    Vec3 at = level.object("Tractor").position();
    float menuScale = level.object("MainMenu").localScale().x;
    level.frames(30);
    EXPECT_EQ(level.object("Tractor").position(), at) << "no physics while paused";
    EXPECT_EQ(level.object("MainMenu").localScale().x, menuScale) << "no tweens while paused";

    level.ui().resumebtn();
    EXPECT_EQ(level.services().time.timeScale, 1);
    EXPECT_TRUE(level.joystick().enabled());
    EXPECT_FALSE(level.object("PauseMenu").activeSelf());
    level.seconds(0.2);
    EXPECT_GT(level.object("Tractor").position().z, at.z);
    EXPECT_EQ(level.sounds, (std::vector<std::string>{"click@UI", "click@UI"}));
    // One for pause and one for resume.
    EXPECT_EQ(level.count(HapticPattern::RigidImpact), 2);
}

TEST(RetryButton, BanksTheEarningsAtOnceAndReloadsTheLevel) {
    LevelFixture level(6);
    level.until(2.5);
    level.store->set(keys::Gem, 5);
    level.store->set(keys::Grass, 3);
    level.store->set(keys::Cash, 12);
    // Pretends that the cash conversion is running, which retry has to stop, or flights could go
    // on after the banking.
    UIScriptAccess{level.ui()}.StartCashImgs() = true;
    level.ui().retrybtn();
    // 5 gems, 3 hay and 12 cash make 20.
    EXPECT_EQ(level.store->get(keys::Gem), 20);
    EXPECT_EQ(level.store->get(keys::Grass), 3) << "the new level clears them, not the button";
    EXPECT_FALSE(UIScriptAccess{level.ui()}.StartCashImgs());
    // The pending index is the level's own, which makes this a reload; the running scene stays
    // until the next frame.
    EXPECT_EQ(level.services().scenes.pending(), 6);
    EXPECT_EQ(level.count("click@UI"), 1);

    level.frames(1);
    EXPECT_EQ(level.services().scenes.activeIndex(), 6);
    // The new level clears hay and cash without touching the gems, so nothing is banked twice.
    EXPECT_EQ(level.store->get(keys::Gem), 20);
    EXPECT_EQ(level.store->get(keys::Grass), 0);
    EXPECT_EQ(level.store->get(keys::Cash), 0);
}

// The three amounts have to be added in a wider type and limited once, at the end. Limiting after
// the first two would turn kMax + kMax + kMin into kMax + kMin = -1 instead of kMax - 1. The pair
// kMax - 15 and kMax - 16 with 15 more lands exactly on the limit and one below it.
TEST(RetryButton, BanksASumBeyond32BitsAsTheNearestLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t gem, grass, cash, banked;
    };
    // In {kMax, kMax, kMin} the first two alone overflow 32 bits, though the sum fits.
    const Case cases[] = {
        {kMax - 15, 3, 12, kMax},     {kMax - 16, 3, 12, kMax - 1}, {kMax, 1, 0, kMax},  {kMax, kMax, kMax, kMax},
        {kMax, kMax, kMin, kMax - 1}, {kMin, kMin, kMax, kMin},     {kMin, -1, 0, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gem << " + " << c.grass << " + " << c.cash);
        LevelFixture level(3, [](Store&) {});
        level.store->set(keys::Gem, c.gem);
        level.store->set(keys::Grass, c.grass);
        level.store->set(keys::Cash, c.cash);
        level.ui().retrybtn();
        EXPECT_EQ(level.store->get(keys::Gem), c.banked);
    }
}

TEST(NextLevelButton, LoadsTheFollowingLevelAndWrapsAfterTheLast) {
    // 20 is the last level and wraps to 1. From 21 nothing is scheduled, which pending() reports
    // as -1.
    const std::pair<int, int> cases[] = {{1, 2}, {19, 20}, {20, 1}, {21, -1}};
    for (auto [index, next] : cases) {
        SCOPED_TRACE(index);
        LevelFixture level(index);
        level.store->set(keys::Cash, 2);
        level.ui().nextlevelbtn();
        EXPECT_EQ(level.services().scenes.pending(), next);
        // The cash is banked in every case, including index 21, where no level follows.
        EXPECT_EQ(level.store->get(keys::Gem), 2);
        EXPECT_EQ(level.store->get(keys::Level), 0) << "only the complete screen writes it";
        EXPECT_EQ(level.count("click@UI"), 1) << "feedback also when nothing loads";
        EXPECT_EQ(level.count(HapticPattern::RigidImpact), 1);
    }
}

TEST(LevelCompleteScreen, StoresTheLevelAtOnceThenSlidesInAndOpensTheConversion) {
    LevelFixture level(7, [](Store& s) { s.set(keys::Level, 6); });
    level.until(2.5);
    level.ui().playbtn();
    // Lets the menu swap after play finish, so that GameUI is at full size before the complete
    // screen shrinks it.
    level.seconds(1.1);
    UIScriptAccess a{level.ui()};
    level.ui().showlevelcomplete();
    double t0 = level.now();
    // Written before any animation, so the stored 6 has become 7 even if the player leaves during
    // the slide.
    EXPECT_EQ(level.store->get(keys::Level), 7);
    EXPECT_EQ(level.widget("LCTop").anchoredPosition.y, test::kPanelOffscreen);

    // The HUD shrinks during the first second, the panel slides in during the next, and the
    // conversion opens at 3 s; each check keeps 0.05 to 0.1 s away from the boundary.
    level.until(t0 + 0.95);
    EXPECT_EQ(level.widget("LCTop").anchoredPosition.y, test::kPanelOffscreen) << "the panel waits for the HUD";
    level.until(t0 + 1.05);
    EXPECT_EQ(level.object("GameUI").localScale(), (Vec3{0, 0, 0}));
    level.until(t0 + 2.1);
    EXPECT_EQ(level.widget("LCTop").anchoredPosition.y, 0);
    EXPECT_EQ(level.widget("LCBottom").anchoredPosition.y, 0);
    EXPECT_TRUE(level.object("VictoryFx").activeSelf());
    level.until(t0 + 2.95);
    EXPECT_FALSE(a.StartCashImgs() || a.StartGrassImgs()) << "no conversion before the fourth step";
    level.until(t0 + 3.1);
    EXPECT_TRUE(a.StartCashImgs() && a.StartGrassImgs());
    EXPECT_FALSE(level.object("DefeatFx").activeSelf());
}

TEST(LevelFailedScreen, SlidesInItsOwnPanelAndLeavesTheLevelUnchanged) {
    LevelFixture level(7, [](Store& s) { s.set(keys::Level, 6); });
    level.until(2.5);
    level.ui().showlevelfailed();
    double t0 = level.now();
    level.until(t0 + 3.1);
    // The store was prepared with 6 while level 7 is being played, so a write by the failed screen
    // would show as 7.
    EXPECT_EQ(level.store->get(keys::Level), 6);
    EXPECT_EQ(level.widget("LFTop").anchoredPosition.y, 0);
    EXPECT_EQ(level.widget("LFBottom").anchoredPosition.y, 0);
    // The two end screens move separate panels; the complete one has to stay parked.
    EXPECT_EQ(level.widget("LCTop").anchoredPosition.y, test::kPanelOffscreen);
    EXPECT_TRUE(level.object("DefeatFx").activeSelf());
    EXPECT_FALSE(level.object("VictoryFx").activeSelf());
    EXPECT_TRUE(UIScriptAccess{level.ui()}.StartGrassImgs());
}

}  // namespace
}  // namespace hr
