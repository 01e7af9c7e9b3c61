// What a player waits for: the headless game from nothing to level 1's first frame, the same
// with the window's first picture (offscreen), in-process and as a process of its own; then, for
// every level of the scene list (`--benchmark_filter=scene:N` picks one), loading it, a retry, and
// the first frames after a load beside the same frames of steady play; last, the largest level.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameSession.h"
#include "platform/backend/GameView.h"
#include "platform/backend/GlWindow.h"
#include "platform/backend/PngFile.h"
#include "platform/widgets/Layout.h"

namespace hr {
namespace {

constexpr float kFrame = 1.0f / kFrameRate;

CommandLine headless(int scene = 0) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = scene;
    return cmd;
}

// The game started as the runner starts it; null (with the bench marked failed) on bad content.
std::unique_ptr<GameSession> start(benchmark::State& state, const CommandLine& cmd) {
    auto s = std::make_unique<GameSession>(cmd);
    StartHooks hooks;
    hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
    std::ostringstream err;
    if (startGame(*s, cmd, err, std::move(hooks))) {
        state.SkipWithError(err.str().c_str());
        return nullptr;
    }
    return s;
}

// Frames until a level (not the loading scene) stands ready to be drawn.
bool playToLevel(benchmark::State& state, GameSession& s) {
    std::ostringstream err;
    for (int i = 0; i < 10; ++i) {
        if (s.frame(err)) break;
        if (s.engine.scene() && s.engine.scene()->index() > 0 && s.engine.sceneReady()) return true;
    }
    state.SkipWithError(("no level came up: " + err.str()).c_str());
    return false;
}

bool frames(GameSession& s, int count) {
    std::ostringstream err;
    for (int i = 0; i < count; ++i)
        if (s.frame(err)) return false;
    return true;
}

// Content, saves, the loading scene and level 1, up to its first frame.
void BM_HeadlessStart(benchmark::State& state) {
    const CommandLine cmd = headless();
    for (auto _ : state) {
        auto s = start(state, cmd);
        if (!s || !playToLevel(state, *s)) return;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}

// The same and the window's part: the GL context, the font, the renderer, and the level's
// first picture drawn offscreen and read back.
void BM_WindowStart(benchmark::State& state) {
    prepareOffscreenDrivers();
    CommandLine cmd = headless();
    cmd.mode = CommandLine::Mode::Screenshot;
    const std::string font = (GameContent::builtDir() / "fonts" / "bold.font").string();
    for (auto _ : state) {
        auto s = start(state, cmd);
        std::string error;
        auto view = GameView::open({720, 1280, false, true, "bench"}, error, font);
        auto target = std::make_unique<GlFramebuffer>();
        if (!view || !target->create(720, 1280, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!s || !playToLevel(state, *s)) return;
        view->renderTo(*target, s->engine.scene());
        benchmark::DoNotOptimize(target->readPixels());
        state.PauseTiming();
        target.reset();  // while its context is there
        view.reset();
        s.reset();
        state.ResumeTiming();
    }
}

// Seconds to encode level 1's first picture as the screenshot's file, as the game does before
// writing it; 0 when no picture can be drawn.
double encodeSeconds() {
    prepareOffscreenDrivers();
    CommandLine cmd = headless();
    cmd.mode = CommandLine::Mode::Screenshot;
    GameSession s(cmd);
    std::ostringstream err;
    std::string error;
    auto view = GameView::open({720, 1280, false, true, "bench"}, error,
                               (GameContent::builtDir() / "fonts" / "bold.font").string());
    GlFramebuffer target;
    if (startGame(s, cmd, err) || !view || !target.create(720, 1280, error)) return 0;
    for (int i = 0; i < 10 && !(s.engine.scene() && s.engine.scene()->index() > 0); ++i) s.frame(err);
    view->renderTo(target, s.engine.scene());
    const std::vector<uint8_t> pixels = target.readPixels();
    const std::string file = (std::filesystem::temp_directory_path() / "hr-startup-encode.png").string();
    auto began = std::chrono::steady_clock::now();
    bool written = writePng(file, target.width(), target.height(), pixels, error);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove(file);
    return written ? seconds : 0;
}

// From the process's start to its first picture: the game run offscreen as `--screenshot`
// runs it, timed until the picture's file appears. The file is written once the picture is
// read back and encoded; `picture_ms` leaves out the encoding, timed here on the same picture.
void BM_ProcessToFirstPicture(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hr-startup-" + std::to_string(getpid()));
    double total = 0;
    for (auto _ : state) {
        // The saves go elsewhere: only the picture may appear in the folder watched.
        fs::remove_all(dir);
        fs::create_directories(dir / "picture");
        fs::create_directories(dir / "saves");
        int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, (dir / "picture").c_str(), IN_CREATE) < 0) {
            state.SkipWithError("cannot watch the picture's folder");
            return;
        }
        const std::string picture = (dir / "picture" / "first.png").string(), data = (dir / "saves").string();
        std::vector<const char*> args = {HR_GAME_BINARY, "--screenshot", picture.c_str(), "--frames", "1",
                                         "--data-dir",   data.c_str(),   nullptr};
        auto began = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, HR_GAME_BINARY, nullptr, nullptr, const_cast<char**>(args.data()), environ) != 0) {
            state.SkipWithError("cannot start " HR_GAME_BINARY);
            return;
        }
        char events[4096];
        bool seen = read(watch, events, sizeof events) > 0;
        auto shown = std::chrono::steady_clock::now();
        int status = 0;
        waitpid(pid, &status, 0);
        close(watch);
        if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game drew no picture");
            return;
        }
        double seconds = std::chrono::duration<double>(shown - began).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    fs::remove_all(dir);
    if (state.iterations() > 0)
        state.counters["picture_ms"] = (total / static_cast<double>(state.iterations()) - encodeSeconds()) * 1e3;
}

// A level requested and put in place: the old scene goes, the file is read, every object,
// collider, body and the navigation mesh are built and the start hooks run, in one frame.
void loadLevel(benchmark::State& state, int level) {
    auto s = start(state, headless(1));
    if (!s || !frames(*s, 2)) return;
    Engine& engine = s->engine;
    for (auto _ : state) {
        engine.requestScene(level);
        engine.frame(kFrame);
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(engine.scene()->objects().size()) +
                   " objects");
}
void BM_LoadLevel(benchmark::State& state) { loadLevel(state, static_cast<int>(state.range(0))); }

// The level with the most objects, found when the benchmark runs.
void BM_LoadLargestLevel(benchmark::State& state) {
    auto s = start(state, headless(1));
    if (!s) return;
    Engine& engine = s->engine;
    int best = 1;
    size_t most = 0;
    for (int i = 1; i < engine.services().scenes.count(); ++i) {
        engine.requestScene(i);
        engine.frame(kFrame);
        if (size_t n = engine.scene()->objects().size(); n > most) most = n, best = i;
    }
    s.reset();
    loadLevel(state, best);
}

// Retry after three seconds of play: the played level goes and comes back as it was authored.
void BM_Retry(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto s = start(state, headless(level));
    if (!s || !frames(*s, 2)) return;
    for (auto _ : state) {
        state.PauseTiming();
        frames(*s, 3 * kFrameRate);
        state.ResumeTiming();
        s->engine.requestScene(level);
        s->engine.frame(kFrame);
    }
}

double secondsOf(GameSession& s, int count) {
    auto began = std::chrono::steady_clock::now();
    frames(s, count);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The three frames after the load frame (each physics step falls on one of them), and the same
// three frames two seconds later, once the opening has run; `first_over_steady` is their ratio.
// Both are timed with the caches as they come: the first frames' hold what the load touched.
void BM_FirstFramesAfterLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto s = start(state, headless(level));
    if (!s || !frames(*s, 2)) return;
    double first = 0, steady = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s->engine.requestScene(level);
        frames(*s, 1);
        state.ResumeTiming();
        first += secondsOf(*s, 3);
        state.PauseTiming();
        frames(*s, 2 * kFrameRate - 3);
        steady += secondsOf(*s, 3);
        state.ResumeTiming();
    }
    state.counters["first_us"] = benchmark::Counter(first * 1e6 / 3, benchmark::Counter::kAvgIterations);
    state.counters["steady_us"] = benchmark::Counter(steady * 1e6 / 3, benchmark::Counter::kAvgIterations);
    state.counters["first_over_steady"] = steady > 0 ? first / steady : 0;
}

// The same frames' instructions, for bench/first-frames.sh to count under callgrind: work left
// over from the load shows in a count, where a time mostly shows the caches the load displaced.
// Each phase is dumped on its own, named "first" or "steady".
void BM_FirstFramesWork(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto s = start(state, headless(level));
    if (!s || !frames(*s, 2)) return;
    auto counted = [&](const char* phase) {
        CALLGRIND_TOGGLE_COLLECT;
        frames(*s, 3);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(phase);
    };
    for (auto _ : state) {
        s->engine.requestScene(level);
        frames(*s, 1);
        counted("first");
        frames(*s, 2 * kFrameRate - 3);
        counted("steady");
    }
}

// Every level of the scene list, by index.
int levelCount() {
    GameSession s(headless());
    std::ostringstream err;
    if (startGame(s, headless(), err)) return 0;
    return s.engine.services().scenes.count() - 1;
}

void registerLevels() {
    for (int level = 1, n = levelCount(); level <= n; ++level) {
        using Run = void (*)(benchmark::State&);
        for (auto [name, run] : {std::pair<const char*, Run>{"LoadLevel", BM_LoadLevel}, {"Retry", BM_Retry}})
            benchmark::RegisterBenchmark(name, run)->ArgName("scene")->Arg(level)->Unit(benchmark::kMillisecond);
        // Each pass loads the level and plays two seconds untimed: a fixed count keeps it short.
        benchmark::RegisterBenchmark("FirstFramesAfterLoad", BM_FirstFramesAfterLoad)
            ->ArgName("scene")
            ->Arg(level)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
        if (RUNNING_ON_VALGRIND)
            benchmark::RegisterBenchmark("FirstFramesWork", BM_FirstFramesWork)
                ->ArgName("scene")
                ->Arg(level)
                ->Iterations(10);
    }
    benchmark::RegisterBenchmark("LoadLargestLevel", BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessToFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    hr::registerLevels();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
