// The whole tick of a real level, played headless by the laps' script (cut, deliver and sell
// hay while the fire spreads and the villagers walk): the mean and 99th percentile frame, the
// heap allocations of steady play, and how much faster than real time the level runs.
// `tick_bench --scene=N` plays level N (by default 11, the heaviest: the wide meadow with fire,
// villagers and the most patches); with HR_ALLOC_TRACE=1 in the environment
// it writes the call stack of every allocation in the measured frames to stderr. With
// HR_POOLING=0 every recycled block comes from the heap instead (bench/run.sh runs it both ways
// as tick and tick-nopool): heap_mb is the heap in use at the end of the measured frames,
// pool_mb what the block pools hold of it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GameSession.h"
#include "platform/core/Recycler.h"
#include "playtest/Laps.h"

namespace hr {
namespace {

int gScene = 11;

// Steady play: from just after the play button to the end of the lap's driving, before the
// level is won and the next one loads.
constexpr double kPlayFrom = 3.0, kPlayTo = 22.0;

struct Play {
    std::vector<double> us;  // each measured frame
    long allocations = 0, framesAllocating = 0;
    double wall = 0;                // seconds for the whole play
    double heapMb = 0, poolMb = 0;  // at the end of the measured frames
    std::string error;
};

Play play(const CommandLine& cmd) {
    Play r;
    GameSession session(cmd);
    StartHooks hooks;
    hooks.actions = playLaps(kLapSeconds);
    std::ostringstream err;
    if (startGame(session, cmd, err, std::move(hooks)) != 0) {
        r.error = err.str();
        return r;
    }
    session.engine.services().log.setEcho(false);
    using Clock = std::chrono::steady_clock;
    r.us.reserve(static_cast<size_t>(kPlayTo * kFrameRate));
    const long last = std::lround(kPlayTo * kFrameRate);
    auto begin = Clock::now();
    for (long f = 1; f <= last; ++f) {
        const bool measured = f > std::lround(kPlayFrom * kFrameRate);
        bench::gTrace = measured && std::getenv("HR_ALLOC_TRACE");
        const long before = bench::gAllocations.load();
        auto t0 = Clock::now();
        if (session.frame(err) != 0) {
            r.error = err.str();
            return r;
        }
        bench::gTrace = false;
        if (!measured) continue;
        r.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        const long made = bench::gAllocations.load() - before;
        r.allocations += made;
        if (made > 0) ++r.framesAllocating;
    }
    r.wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const struct mallinfo2 heap = mallinfo2();
    r.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
    r.poolMb = static_cast<double>(poolStats().slabBytes) / (1 << 20);
    return r;
}

// The level is played twice, as by a player who tries again: the second play is the one
// measured, and `first_allocs_per_frame` tells what the first one asked of the heap.
void BM_LevelTick(benchmark::State& state) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = gScene;
    for (auto _ : state) {
        Play first = play(cmd);
        Play r = first.error.empty() ? play(cmd) : first;
        if (!r.error.empty()) return state.SkipWithError(r.error.c_str());
        double sum = 0;
        for (double u : r.us) sum += u;
        std::sort(r.us.begin(), r.us.end());
        const auto n = static_cast<double>(r.us.size());
        state.counters["mean_us"] = sum / n;
        state.counters["p99_us"] = r.us[std::min(r.us.size() - 1, static_cast<size_t>(0.99 * n))];
        state.counters["max_us"] = r.us.back();
        state.counters["allocs_per_frame"] = static_cast<double>(r.allocations) / n;
        state.counters["frames_allocating"] = static_cast<double>(r.framesAllocating);
        state.counters["first_allocs_per_frame"] = static_cast<double>(first.allocations) / n;
        state.counters["realtime_x"] = kPlayTo / r.wall;
        state.counters["heap_mb"] = r.heapMb;
        state.counters["pool_mb"] = r.poolMb;
        state.counters["pooling"] = recycling() ? 1 : 0;
    }
}

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    // --scene=N is ours; everything else goes to the benchmark library.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scene=", 8) == 0) {
            char* end = nullptr;
            long v = std::strtol(argv[i] + 8, &end, 10);
            if (*end != '\0' || v < 1 || v > hr::kMaxSceneIndex) {
                std::fprintf(stderr, "tick_bench: --scene needs a level index from 1 to %d\n", hr::kMaxSceneIndex);
                return 2;
            }
            hr::gScene = static_cast<int>(v);
            continue;
        }
        rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;
    benchmark::RegisterBenchmark(("LevelTick/scene:" + std::to_string(hr::gScene)).c_str(), hr::BM_LevelTick)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
