// The game in its own window, as a player starts it: level N through Play and into the grass
// for ten seconds, sound and all, then the process's peak memory. Its own program, so that no
// other benchmark's memory is in the figure. With no display the window is SDL's offscreen
// one; under a display (an X server) it is a real window. Mesa's software renderer is held to
// two threads (LP_NUM_THREADS=2) unless the environment says so.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/WindowedGame.h"
#include "platform/backend/GlWindow.h"

namespace hr {
namespace {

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
    for (auto _ : state)
        if (runWindowedGame(cmd, err) != 0) return state.SkipWithError(err.str().c_str());
    std::filesystem::remove_all(dir);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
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
