// The game in its own window, as a player starts it: level N through Play and into the grass
// for ten seconds, sound and all, then the memory the process owns at its peak: the heap in use
// (malloc's arenas and its large blocks) and the pages it has written (dirty), sampled while it
// plays. A library's clean pages are the system's file cache and are left out, though the
// resident figure (peak_rss_mb, for comparison) counts them. Its own program, so that no other
// benchmark's memory is in the figure. With no display the window is SDL's offscreen
// one; under a display (an X server) it is a real window. Mesa's software renderer is held to
// two threads (LP_NUM_THREADS=2) unless the environment says so.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/WindowedGame.h"
#include "platform/backend/GlWindow.h"

namespace hr {
namespace {

struct OwnedMemory {
    double heapMb = 0, dirtyMb = 0;
};

// Private_Dirty of every mapping (the heap, stacks, the driver's buffers, written copies of
// library pages): what the system could not take back without a swap.
double dirtyMb() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    double kb = 0;
    while (rollup >> key) {
        if (key == "Private_Dirty:" && rollup >> kb) return kb / 1024;
        rollup.ignore(1 << 12, '\n');
    }
    return 0;
}

OwnedMemory ownedNow() {
    const struct mallinfo2 m = mallinfo2();
    return {static_cast<double>(m.uordblks + m.hblkhd) / (1024 * 1024), dirtyMb()};
}

// Samples the owned memory every 20 ms from another thread and keeps the highest of each.
class PeakSampler {
public:
    PeakSampler()
        : thread_([this] {
              while (!done_.load()) {
                  const OwnedMemory now = ownedNow();
                  peak_.heapMb = std::max(peak_.heapMb, now.heapMb);
                  peak_.dirtyMb = std::max(peak_.dirtyMb, now.dirtyMb);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    OwnedMemory stop() {
        done_.store(true);
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> done_{false};
    OwnedMemory peak_;
    std::thread thread_;
};

void BM_WindowedLevel(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hayrush-window-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "play.json")
        << R"([{"at": 2.5, "call": "UIScript.playbtn"}, {"at": 3.0, "stick": [-0.6, 0.8]}])";
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Window;
    cmd.scene = static_cast<int>(state.range(0));
    cmd.frames = 10 * kFrameRate;
    cmd.script = (dir / "play.json").string();
    cmd.dataDir = dir.string();  // never the player's own saves
    std::ostringstream err;
    PeakSampler sampler;
    for (auto _ : state)
        if (runWindowedGame(cmd, err) != 0) {
            sampler.stop();
            return state.SkipWithError(err.str().c_str());
        }
    const OwnedMemory peak = sampler.stop();
    std::filesystem::remove_all(dir);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["heap_peak_mb"] = peak.heapMb;
    state.counters["dirty_peak_mb"] = peak.dirtyMb;
    state.counters["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024;
}
BENCHMARK(BM_WindowedLevel)->Arg(1)->ArgName("scene")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    hr::prepareOffscreenDrivers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    benchmark::AddCustomContext("window", video ? video : "display");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
