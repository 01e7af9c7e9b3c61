// In the window the autoplayer takes over a main menu left alone for 20 s and gives the game
// back at the player's first touch, key or stick.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSession.h"
#include "autoplay/AttractMode.h"
#include "levelflow/GameState.h"

namespace hr {
namespace {

CommandLine levelOne() {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = 1;
    return cmd;
}

struct AttractRun {
    AttractRun() {
        StartHooks hooks;
        hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
        EXPECT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
    }
    // Frames as the window runs them: the attract mode first, then the game.
    void play(double seconds) {
        for (long end = game.framesPlayed + static_cast<long>(seconds * kFrameRate); game.framesPlayed < end;) {
            attract.beforeFrame(game.engine, 1.0f / kFrameRate);
            ASSERT_EQ(game.frame(err), 0) << err.str();
        }
    }
    CommandLine cmd = levelOne();
    GameSession game{cmd};
    AttractMode attract{false};
    std::ostringstream err;
};

TEST(AttractMode, StartsAfterTheMenuWaitedAndPlaysTheLevel) {
    AttractRun run;
    run.play(AttractMode::kIdleSeconds + 1);  // the intro, then the menu untouched
    EXPECT_FALSE(run.attract.playing()) << "the intro's seconds do not count as the menu's";
    run.play(5);
    ASSERT_TRUE(run.attract.playing());
    run.play(10);
    EXPECT_TRUE(state::LevelStart) << "it pressed play";
}

TEST(AttractMode, TheFirstTouchKeyOrStickStopsItAndThePlayerHasTheGame) {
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
        c.touch(run.game.engine.input());
        run.play(1.0 / kFrameRate);
        EXPECT_FALSE(run.attract.playing());
        // The level it started stays the player's: it does not come back while it is played.
        run.game.engine.input().setKey(Key::Space, false);
        run.play(AttractMode::kIdleSeconds + 1);
        EXPECT_FALSE(run.attract.playing());
    }
}

}  // namespace
}  // namespace hr
