// The renderer on the sample field (2,500 grass patches, 150 hay pieces, 20 villagers, the
// tractor, barn, fire and a screen) and on the game's own levels as they play, at 720 x 1280.
// Draws with whatever GL the machine has; with no display that is Mesa's software renderer,
// held to two threads (LP_NUM_THREADS=2) unless the environment says otherwise.
//
//   BM_LevelSubmitFrame/scene:1  main-thread CPU to build and hand over a frame of level 1
//   BM_LevelFullFrame/scene:1    frames per second of level 1, pixels done
//   BM_EveryLevelDrawCalls       the most draw calls of any level in play (max_draw_calls, and
//                                the scene index that has them)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "SampleField.h"
#include "app/GameSession.h"
#include "platform/backend/GameView.h"
#include "platform/engine/Engine.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/Scene.h"

namespace hr {
namespace {

struct Field {
    Engine engine;
    SampleField field;
    std::vector<SceneObject*> hay;

    Field() {
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<Scene>(engine.services(), 1, "bench"));
        field = buildSampleField(*engine.scene());
        for (SceneObject* o : engine.scene()->objects())
            if (o->name() == "Hay") hay.push_back(o);
        for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);  // fire and smoke under way
    }
    // What moves in a frame of play: the tractor and its trailers, and the flying hay.
    void move(int64_t frame) {
        float t = static_cast<float>(frame) / 60;
        field.tractor->setPosition({std::sin(t) * 3, 0, -4 + std::cos(t)});
        for (size_t i = 0; i < hay.size(); ++i) {
            Vec3 p = hay[i]->position();
            hay[i]->setPosition({p.x, 0.65f + 0.3f * std::sin(t * 4 + static_cast<float>(i)), p.z});
        }
    }
};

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

// Turning the scene into instance lists, particles and screen quads: CPU only.
void BM_BuildFrame(benchmark::State& state) {
    Field f;
    std::string error;
    auto font = Font::load(Font::defaultPath(), error);
    FrameBuilder builder;
    builder.setFont(font.get());
    FrameData frame;
    int64_t n = 0;
    for (auto _ : state) {
        f.move(n++);
        builder.build(f.engine.scene(), frame);
        benchmark::DoNotOptimize(frame.batches[0].instances.data());
    }
    size_t casters = 0;
    for (const MeshBatch& b : frame.batches) casters += b.casters();
    state.counters["instances"] = static_cast<double>(frame.instances());  // in view
    state.counters["shadow_casters"] = static_cast<double>(casters);
    state.counters["particles"] = static_cast<double>(frame.particles.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

// Building and handing a frame to GL, without waiting for the pixels: the main thread's share.
void BM_SubmitFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    Field f;
    RenderStats stats;
    int64_t n = 0;
    for (auto _ : state) {
        f.move(n++);
        stats = g.view->renderTo(g.target, f.engine.scene());
        glFlush();
    }
    glFinish();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMillisecond);

// A whole frame until its pixels are done: frames per second on this GL.
void BM_FullFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    Field f;
    RenderStats stats;
    int64_t n = 0;
    for (auto _ : state) {
        f.move(n++);
        stats = g.view->renderTo(g.target, f.engine.scene());
        glFinish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// CPU here is the whole process (the renderer's own threads too), steadier than wall time on
// a busy machine.
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);

// A level as the game plays it: from its intro through Play to driving into the grass. The
// benchmarks draw its fifth to ninth seconds, then start it again.
struct LevelRun {
    CommandLine cmd;
    std::unique_ptr<GameSession> session;
    bool ok = false;

    explicit LevelRun(int scene) {
        cmd.mode = CommandLine::Mode::Headless;
        cmd.scene = scene;
        session = std::make_unique<GameSession>(cmd);
        session->engine.services().log.setEcho(false);
        StartHooks hooks;
        ScriptAction play, drive;  // as the cutting screenshot plays it
        play.at = 2.5, play.kind = ScriptAction::Kind::Call, play.text = "UIScript.playbtn";
        drive.at = 3.0, drive.kind = ScriptAction::Kind::Stick, drive.axes = {-0.6f, 0.8f};
        hooks.actions = {play, drive};
        ok = startGame(*session, cmd, std::cerr, std::move(hooks)) == 0;
        for (int i = 0; ok && i < 4 * kFrameRate; ++i) ok = session->frame(std::cerr) == 0;
    }
    bool frame(benchmark::State& state) {
        if (ok && session->framesPlayed >= 9 * kFrameRate) {
            state.PauseTiming();
            *this = LevelRun(cmd.scene);
            state.ResumeTiming();
        }
        return ok && session->frame(std::cerr) == 0;
    }
    Scene* scene() { return session->engine.scene(); }
};

void BM_LevelSubmitFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    LevelRun level(static_cast<int>(state.range(0)));
    RenderStats stats;
    for (auto _ : state) {
        if (!level.frame(state)) return state.SkipWithError("the level stopped");
        stats = g.view->renderTo(g.target, level.scene());
        glFlush();
    }
    glFinish();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_LevelSubmitFrame)->Arg(1)->ArgName("scene")->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFullFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    LevelRun level(static_cast<int>(state.range(0)));
    RenderStats stats;
    for (auto _ : state) {
        if (!level.frame(state)) return state.SkipWithError("the level stopped");
        stats = g.view->renderTo(g.target, level.scene());
        glFinish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFullFrame)
    ->Arg(1)
    ->ArgName("scene")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0);

void BM_EveryLevelDrawCalls(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    int most = 0, where = 0;
    for (auto _ : state)
        for (int scene = 1, count = 2; scene < count; ++scene) {
            LevelRun level(scene);
            count = level.session->content.sceneCount();
            if (!level.ok) return state.SkipWithError("a level did not start");
            int calls = g.view->renderTo(g.target, level.scene()).drawCalls;
            if (calls > most) most = calls, where = scene;
        }
    glFinish();
    state.counters["max_draw_calls"] = most;
    state.counters["scene"] = where;
}
BENCHMARK(BM_EveryLevelDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hr::Gpu& g = hr::gpu();
    benchmark::AddCustomContext("gl_renderer", g.view ? g.view->window().rendererName() : "none: " + g.error);
    const char* threads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("LP_NUM_THREADS", threads ? threads : "");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
