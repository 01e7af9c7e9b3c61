// The levels as they ship, drawn at 720 x 1280: a frame of play (the game's step and the
// picture until its pixels are done) while the vehicle cuts its way across the field. Mesa's
// software renderer is held to two threads (LP_NUM_THREADS=2) unless the environment says so.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "platform/backend/GameView.h"
#include "platform/backend/GlFramebuffer.h"
#include "platform/backend/GlWindow.h"

namespace hr {
namespace {

struct Gpu {
    std::unique_ptr<GameView> view;
    GlFramebuffer target;
    std::string error;
    Gpu() {
        prepareOffscreenDrivers();
        view = GameView::open({720, 1280, false, true}, error);
        if (view && !target.create(720, 1280, error)) view.reset();
    }
};

Gpu& gpu() {
    static Gpu g;
    return g;
}

// Level N: Play, then the stick ahead and to the left into the grass; one frame per iteration.
void BM_LevelFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = static_cast<int>(state.range(0));
    GameSession session(cmd);
    StartHooks hooks;
    ScriptAction play, stick;
    play.at = 2.5, play.kind = ScriptAction::Kind::Call, play.text = "UIScript.playbtn";
    stick.at = 3, stick.kind = ScriptAction::Kind::Stick, stick.axes = {-0.4f, 0.9f};
    hooks.actions = {play, stick};
    hooks.progressOpened = [](GameSession& s) { s.engine.services().log.setEcho(false); };
    std::ostringstream err;
    if (startGame(session, cmd, err, std::move(hooks)) != 0) return state.SkipWithError(err.str().c_str());
    while (session.framesPlayed < 6 * 60)
        if (session.frame(err) != 0) return state.SkipWithError(err.str().c_str());
    RenderStats stats;
    for (auto _ : state) {
        if (session.frame(err) != 0) return state.SkipWithError(err.str().c_str());
        stats = g.view->renderTo(g.target, session.engine.scene());
        glFinish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)
    ->DenseRange(1, 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0);

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hr::Gpu& g = hr::gpu();
    benchmark::AddCustomContext("gl_renderer", g.view ? g.view->window().rendererName() : "none: " + g.error);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
