// The autoplayer through every level of the scene list, headless, from an empty store: how many
// times faster than real time the game and the autoplayer run together (the target is 500).
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/GameSession.h"
#include "levelflow/GameState.h"

namespace hr {
namespace {

constexpr int kLevels = 20;
constexpr long kMostFrames = 3600L * kFrameRate;  // an hour of play: something is wrong by then

void BM_AutoplayAllLevels(benchmark::State& state) {
    long frames = 0;
    int won = 0;
    for (auto _ : state) {
        CommandLine cmd;
        cmd.mode = CommandLine::Mode::Headless;
        cmd.autoplay = true;
        cmd.scene = 1;
        GameSession game(cmd);
        StartHooks hooks;
        hooks.progressOpened = [](GameSession& s) { s.engine.services().log.setEcho(false); };
        std::ostringstream err;
        if (startGame(game, cmd, err, std::move(hooks)) != 0) return state.SkipWithError(err.str().c_str());
        bool done = false;
        for (won = 0; won < kLevels && game.framesPlayed < kMostFrames;) {
            if (game.frame(err) != 0) return state.SkipWithError(err.str().c_str());
            if (state::LevelDone && !done) ++won;
            done = state::LevelDone;
        }
        frames = game.framesPlayed;
    }
    const double gameSeconds = static_cast<double>(frames) / kFrameRate;
    state.counters["levels_won"] = won;
    state.counters["game_seconds"] = gameSeconds;
    // Game seconds per second of the run, over all iterations.
    state.counters["x_real_time"] =
        benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
