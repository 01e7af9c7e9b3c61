// What the autoplayer does within a level and between levels, seen from outside: every duty of
// a player on the wide meadow, and the shop spending gems on the cheapest steps first.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "LevelRun.h"
#include "app/GameSession.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

// The wide meadow with its villagers (level 11, the field level 1 used to have).
CommandLine autoplayMeadow(int price) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.autoplay = true;
    cmd.sceneFile = test::levelAtPrice("level11.json", price).string();
    cmd.asIndex = 1;
    return cmd;
}

struct AutoplayRun {
    explicit AutoplayRun(int price, int gems = 0) : cmd(autoplayMeadow(price)) {
        StartHooks hooks;
        hooks.progressOpened = [gems](GameSession& g) {
            g.engine.services().log.setEcho(false);
            g.store.store->set(keys::Gem, gems);
        };
        EXPECT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
    }
    // Plays until `done` or `seconds` have gone; false if they went.
    template <class Until>
    bool playUntil(double seconds, Until done) {
        for (long end = game.framesPlayed + static_cast<long>(seconds * kFrameRate); game.framesPlayed < end;) {
            EXPECT_EQ(game.frame(err), 0) << err.str();
            goals.insert(std::string(game.autoplayer.goalName()));
            if (done()) return true;
        }
        return false;
    }
    int stored(std::string_view key) const { return game.store.store->get(key); }

    CommandLine cmd;
    GameSession game{cmd};
    std::ostringstream err;
    std::set<std::string> goals;
};

// A price that takes the hay of the whole field and the villagers' fares too.
TEST(AutoplayDuties, ADearGateSeesEveryDutyAndNoFire) {
    AutoplayRun run(120);
    ASSERT_TRUE(run.playUntil(300, [] { return state::LevelDone; }));
    EXPECT_FALSE(state::LevelFailed);
    EXPECT_EQ(state::onfire, 0) << "it kept off the burning grass";
    for (const char* duty : {"screens", "cut", "fetch", "unload", "sell", "drop", "pay"})
        EXPECT_TRUE(run.goals.count(duty)) << duty << " among " << ::testing::PrintToString(run.goals);
}

TEST(AutoplayDuties, TheShopBuysTheCheapestStepsTheGemsCover) {
    // 100 gems: the first step of each track (10 each), then two second steps (30 each); the
    // 10 left cover no third one.
    AutoplayRun run(10, 100);
    ASSERT_TRUE(run.playUntil(30, [] { return state::LevelStart; }));
    EXPECT_EQ(run.stored(keys::Gem), 10);
    EXPECT_EQ(run.stored(keys::Speed) + run.stored(keys::Capacity) + run.stored(keys::Power), 5);
    for (std::string_view track : {keys::Speed, keys::Capacity, keys::Power}) EXPECT_GE(run.stored(track), 1) << track;
}

}  // namespace
}  // namespace hr
