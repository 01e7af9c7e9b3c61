// In the window the autoplayer takes over a main menu left alone for 20 s, plays on a copy of
// the progress, and gives the game back at the player's first touch, key or stick: their own
// store, at their level's menu.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "autoplay/AttractMode.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

// Headless, so the tests drive the frames themselves; scene 1 is the level whose index the later
// tests expect to return to.
CommandLine levelOne() {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = 1;
    return cmd;
}

// A started game with its attract mode beside it. The gems go into the player's own store through
// the start hook, which needs that store already open. A constructor cannot use ASSERT, so a
// failed start is reported but does not stop the test.
struct AttractRun {
    explicit AttractRun(int gems = 0) {
        StartHooks hooks;
        hooks.progressOpened = [gems](GameSession& g) {
            g.engine.services().log.setEcho(false);
            g.store.store->set(keys::Gem, gems);
        };
        EXPECT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
    }
    // Frames as the window runs them: the attract mode first, then the game.
    void play(double seconds) {
        // The seconds become a whole number of frames, cut down, counted from the frames already
        // played. The loop has no step of its own: it ends because game.frame advances
        // framesPlayed.
        for (long end = game.framesPlayed + static_cast<long>(seconds * kFrameRate); game.framesPlayed < end;) {
            // A fixed step per frame, so idle time is counted in game seconds and not by the clock
            // of the machine.
            attract.beforeFrame(game.engine, 1.0f / kFrameRate);
            ASSERT_EQ(game.frame(err), 0) << err.str();
        }
    }
    // The session's store, which stays the player's while the engine's services may point at the
    // demo's copy; tests compare the two.
    Store& own() { return *game.store.store; }

    // Declared ahead of the game, which is initialised from it.
    CommandLine cmd = levelOne();
    AttractMode attract{false};  // its store may be the engine's: it goes after the game
    GameSession game{cmd};
    std::ostringstream err;
};

// With a wait of 20 s, nothing plays at 21 s because the intro used up more than one of them; by
// 26 s the menu has waited long enough.
TEST(AttractMode, StartsAfterTheMenuWaitedAndPlaysTheLevel) {
    AttractRun run;
    run.play(AttractMode::kIdleSeconds + 1);  // the intro, then the menu untouched
    EXPECT_FALSE(run.attract.playing()) << "the intro's seconds do not count as the menu's";
    run.play(5);
    ASSERT_TRUE(run.attract.playing());
    run.play(10);
    EXPECT_TRUE(state::LevelStart) << "it pressed play";
}

TEST(AttractMode, TheDemoLeavesThePlayersProgressAlone) {
    AttractRun run(100);
    run.play(AttractMode::kIdleSeconds + 80);
    ASSERT_TRUE(run.attract.playing());
    const Store* demo = run.game.engine.services().store;
    // Must stop here if the stores are the same, since the checks below would then compare one
    // store with itself.
    ASSERT_NE(demo, &run.own());
    EXPECT_GE(demo->get(keys::Level), 1) << "the demo won level 1";
    EXPECT_LT(demo->get(keys::Gem), 100) << "and bought upgrades";
    EXPECT_EQ(run.own().get(keys::Level), 0);
    EXPECT_EQ(run.own().get(keys::Gem), 100);
    EXPECT_EQ(run.own().get(keys::Speed) + run.own().get(keys::Capacity) + run.own().get(keys::Power), 0);
}

TEST(AttractMode, TheFirstTouchKeyOrStickGivesThePlayerTheirGameBack) {
    struct Case {
        const char* what;
        void (*touch)(Input&);
    };
    const Case cases[] = {
        {"touch",
         [](Input& in) {
             in.setPointer(true, {100, 100});
         }},
        {"key", [](Input& in) { in.setKey(Key::Space, true); }},
        {"stick",
         [](Input& in) {
             in.setStick({0.3f, 0.8f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttractRun run;
        run.play(AttractMode::kIdleSeconds + 8);
        ASSERT_TRUE(run.attract.playing());
        ASSERT_TRUE(state::LevelStart) << "the demo is playing the level";
        // Set between frames, so the single frame played next is the one that must end the demo.
        c.touch(run.game.engine.input());
        run.play(1.0 / kFrameRate);
        EXPECT_FALSE(run.attract.playing());
        run.game.engine.input().setPointer(false, {100, 100});
        run.game.engine.input().setKey(Key::Space, false);
        // The demo ends at once, but the store and the scene are checked only after these seconds.
        // The player's stored level is still 0, which opens scene 1.
        run.play(6);
        EXPECT_EQ(run.game.engine.services().store, &run.own());
        EXPECT_EQ(run.game.engine.scene()->index(), 1) << "the level the player's progress opens";
        EXPECT_FALSE(state::LevelStart) << "at its menu";
    }
}

// As the window does it: the game's own focus handling, then the attract mode's.
void loseFocus(AttractRun& run) {
    windowFocusLost(run.game.engine);
    run.attract.focusLost();
}
void regainFocus(AttractRun& run) {
    windowFocusGained(run.game.engine);
    run.attract.focusGained(run.game.engine);
}

TEST(AttractMode, TimeAwayFromTheWindowIsNotIdleTime) {
    AttractRun run;
    run.play(4);  // the intro; the menu is up
    loseFocus(run);
    run.play(AttractMode::kIdleSeconds + 10);
    EXPECT_FALSE(run.attract.playing()) << "the window was away";
    regainFocus(run);
    // 18 s back is short of the wait and the next 4 s pass it; had the 30 s away counted, the demo
    // would have started already.
    run.play(AttractMode::kIdleSeconds - 2);
    EXPECT_FALSE(run.attract.playing()) << "the count starts again when the window is back";
    run.play(4);
    EXPECT_TRUE(run.attract.playing());
}

TEST(AttractMode, FocusLossStopsTheDemoAndItsReturnHandsBackTheMenu) {
    AttractRun run(100);
    run.play(AttractMode::kIdleSeconds + 10);
    ASSERT_TRUE(run.attract.playing());
    ASSERT_TRUE(state::LevelStart) << "the demo is playing the level";
    loseFocus(run);
    // A copy taken once focus is gone, compared below with a fresh lookup of the player.
    const Vec3 at = run.game.engine.scene()->findWithTag("Player")->position();
    run.play(5);
    EXPECT_EQ(run.game.engine.services().time.timeScale, 0) << "the demo stopped with the game";
    EXPECT_LT((run.game.engine.scene()->findWithTag("Player")->position() - at).length(), 1e-4f);
    EXPECT_TRUE(run.attract.playing()) << "until the window is back";
    regainFocus(run);
    // Checked before another frame runs: the return of focus itself ends the demo.
    EXPECT_FALSE(run.attract.playing());
    run.play(6);
    EXPECT_EQ(run.game.engine.services().store, &run.own());
    EXPECT_EQ(run.game.engine.scene()->index(), 1) << "the level the player's progress opens";
    EXPECT_FALSE(state::LevelStart) << "at its menu";
    EXPECT_EQ(run.game.engine.services().time.timeScale, 1);
    EXPECT_EQ(run.own().get(keys::Gem), 100);
}

}  // namespace
}  // namespace hr
