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

// The wide meadow with its villagers (the field level 1 used to have).
CommandLine autoplayMeadow(int price) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.autoplay = true;
    cmd.sceneFile = test::levelAtPrice("meadow.json", price).string();
    cmd.asIndex = 1;
    return cmd;
}

struct AutoplayRun {
    explicit AutoplayRun(int price, int gems = 0, std::vector<ScriptAction> actions = {}) : cmd(autoplayMeadow(price)) {
        StartHooks hooks;
        hooks.actions = std::move(actions);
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

ScriptAction callAt(double at, const char* what) {
    ScriptAction a;
    a.at = at, a.kind = ScriptAction::Kind::Call, a.text = what;
    return a;
}

// The level is paused from outside (as when the window loses focus), then lost: the
// autoplayer resumes, retries and wins the level it lost.
TEST(AutoplayDuties, APauseIsResumedAndALossRetried) {
    AutoplayRun run(10, 0, {callAt(8, "UIScript.pausebtn"), callAt(14, "GameManagerScript.levelfailedfunc")});
    Engine& engine = run.game.engine;
    ASSERT_TRUE(run.playUntil(9, [&] { return engine.services().time.timeScale == 0; }));
    ASSERT_TRUE(run.playUntil(5, [&] { return engine.services().time.timeScale == 1; })) << "resumed";
    ASSERT_TRUE(run.playUntil(10, [] { return state::LevelFailed; }));
    const Scene* lost = engine.scene();
    ASSERT_TRUE(run.playUntil(10, [&] { return engine.scene() != lost || !state::LevelFailed; })) << "retried";
    EXPECT_EQ(engine.scene()->index(), 1);
    EXPECT_TRUE(run.playUntil(60, [] { return state::LevelDone; }));
}

}  // namespace
}  // namespace hr
