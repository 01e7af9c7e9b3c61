// What a player waits for: the headless game from nothing to level 1's first frame, the same
// with the window's first picture (offscreen), loading level 1 and the largest level, a retry,
// and the first frame after a load beside a frame of steady play.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "app/GameSession.h"
#include "platform/backend/GameView.h"
#include "platform/backend/GlWindow.h"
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
    const std::string font = (GameContent::contentDir() / "fonts" / "bold.font").string();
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

int largestLevel(Engine& engine) {
    int best = 1;
    size_t most = 0;
    for (int i = 1; i < engine.services().scenes.count(); ++i) {
        engine.requestScene(i);
        engine.frame(kFrame);
        if (size_t n = engine.scene()->objects().size(); n > most) most = n, best = i;
    }
    return best;
}

// A level requested and put in place: the old scene goes, the file is read, every object,
// collider, body and the navigation mesh are built and the start hooks run, in one frame.
void loadLevel(benchmark::State& state, bool largest) {
    auto s = start(state, headless(1));
    if (!s || !frames(*s, 2)) return;
    Engine& engine = s->engine;
    const int level = largest ? largestLevel(engine) : 1;
    for (auto _ : state) {
        engine.requestScene(level);
        engine.frame(kFrame);
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(engine.scene()->objects().size()) +
                   " objects");
}
void BM_LoadLevel1(benchmark::State& state) { loadLevel(state, false); }
void BM_LoadLargestLevel(benchmark::State& state) { loadLevel(state, true); }

// Retry after three seconds of play: the played level goes and comes back as it was authored.
void BM_Retry(benchmark::State& state) {
    auto s = start(state, headless(1));
    if (!s || !frames(*s, 2)) return;
    for (auto _ : state) {
        state.PauseTiming();
        frames(*s, 3 * kFrameRate);
        state.ResumeTiming();
        s->engine.requestScene(1);
        s->engine.frame(kFrame);
    }
}

// The two frames after the load frame (each physics step falls on one of them), beside two
// frames a second later; compare the times.
void firstOrSteady(benchmark::State& state, int wait) {
    auto s = start(state, headless(1));
    if (!s || !frames(*s, 2)) return;
    for (auto _ : state) {
        state.PauseTiming();
        s->engine.requestScene(1);
        frames(*s, 1 + wait);
        state.ResumeTiming();
        frames(*s, 2);
    }
}
void BM_FirstFramesAfterLoad(benchmark::State& state) { firstOrSteady(state, 0); }
void BM_SteadyFrames(benchmark::State& state) { firstOrSteady(state, kFrameRate); }

BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramesAfterLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
