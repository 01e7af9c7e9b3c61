// The renderer on the sample field (2,500 grass patches, 150 hay pieces, 20 villagers, the
// tractor, barn, fire and a screen) and on the game's own levels as they play, at 720 x 1280.
// Draws with whatever GL the machine has; with no display that is Mesa's software renderer,
// held to two threads (LP_NUM_THREADS=2) unless the environment says otherwise.
//
//   BM_LevelSubmitFrame/scene:N  main-thread CPU to build and hand over a frame of level N
//   BM_LevelFullFrame/scene:N    frames per second of level N, pixels done
//   BM_EveryLevel                every level briefly: the most draw calls and triangles, and
//                                their scenes; the heaviest level is the one with most triangles
//   BM_Heaviest...               the two above on the heaviest level
//   BM_FullPile...               the same with the barn's coin pile full, as deliveries leave it
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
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

// More deliveries than any pile holds: the ones past its last coin show nothing.
constexpr int kPileFillingDeliveries = 256;

// A level as the game plays it: from its intro through Play to driving into the grass. The
// benchmarks draw its fifth to ninth seconds, then start it again. With `fullPile` the barn is
// handed a delivery for every coin of its pile at Play, so every coin is up by then.
struct LevelRun {
    CommandLine cmd;
    std::unique_ptr<GameSession> session;
    bool fullPile = false;
    bool ok = false;

    explicit LevelRun(int scene, bool full = false) : fullPile(full) {
        cmd.mode = CommandLine::Mode::Headless;
        cmd.scene = scene;
        session = std::make_unique<GameSession>(cmd);
        session->engine.services().log.setEcho(false);
        StartHooks hooks;
        ScriptAction play, drive;  // as the cutting screenshot plays it
        play.at = 2.5, play.kind = ScriptAction::Kind::Call, play.text = "UIScript.playbtn";
        drive.at = 3.0, drive.kind = ScriptAction::Kind::Stick, drive.axes = {-0.6f, 0.8f};
        hooks.actions = {play, drive};
        ScriptAction delivery = play;
        delivery.text = "BarnScript.InitiateThisCoin";
        if (fullPile) hooks.actions.insert(hooks.actions.end(), kPileFillingDeliveries, delivery);
        ok = startGame(*session, cmd, std::cerr, std::move(hooks)) == 0;
        for (int i = 0; ok && i < 4 * kFrameRate; ++i) ok = session->frame(std::cerr) == 0;
    }
    // One game step, outside the timing when `state` is given.
    bool step(benchmark::State* state) {
        if (state) state->PauseTiming();
        if (ok && session->framesPlayed >= 9 * kFrameRate) *this = LevelRun(cmd.scene, fullPile);
        ok = ok && session->frame(std::cerr) == 0;
        if (state) state->ResumeTiming();
        return ok;
    }
    Scene* scene() { return session->engine.scene(); }
};

// Main-thread CPU to build a level's frame and hand it to GL, the game's step left out; with
// no wait for the pixels, the renderer's own threads' work is not in it. Heap allocations are
// the renderer's, per frame.
void BM_LevelSubmitFrame(benchmark::State& state, int scene, bool fullPile) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    LevelRun level(scene, fullPile);
    RenderStats stats;
    long allocations = 0;
    for (auto _ : state) {
        if (!level.step(&state)) return state.SkipWithError("the level stopped");
        long before = bench::gAllocations.load();
        stats = g.view->renderTo(g.target, level.scene());
        glFlush();
        allocations += bench::gAllocations.load() - before;
    }
    glFinish();
    state.counters["scene"] = scene;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// A whole frame of play, the game's step and the picture until its pixels are done.
void BM_LevelFullFrame(benchmark::State& state, int scene, bool fullPile) {
    Gpu& g = gpu();
    if (!g.view) return state.SkipWithError(("no GL context: " + g.error).c_str());
    LevelRun level(scene, fullPile);
    RenderStats stats;
    for (auto _ : state) {
        if (!level.step(nullptr)) return state.SkipWithError("the level stopped");
        stats = g.view->renderTo(g.target, level.scene());
        glFinish();
    }
    state.counters["scene"] = scene;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

int levelCount() {
    LevelRun first(1);
    return first.ok ? first.session->content.sceneCount() - 1 : 0;
}

// Every level a few frames into play: the most draw calls and the most triangles (the camera's
// and the shadow map's), each with the scene that has them. The heaviest level is the one with
// the most triangles; the Heaviest benchmarks time it.
struct LevelCensus {
    int mostCalls = 0, callsScene = 0, heaviestScene = 0;
    size_t mostTriangles = 0;
};

const LevelCensus& census() {
    static const LevelCensus found = [] {
        LevelCensus c;
        for (int scene = 1, count = levelCount(); scene <= count; ++scene) {
            LevelRun level(scene);
            for (int i = 0; i < 10 && level.step(nullptr); ++i) {
                RenderStats s = gpu().view->renderTo(gpu().target, level.scene());
                if (s.drawCalls > c.mostCalls) c.mostCalls = s.drawCalls, c.callsScene = scene;
                size_t triangles = s.triangles + s.shadowTriangles;
                if (triangles > c.mostTriangles) c.mostTriangles = triangles, c.heaviestScene = scene;
            }
        }
        glFinish();
        return c;
    }();
    return found;
}

void BM_EveryLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(census());
    state.counters["max_draw_calls"] = census().mostCalls;
    state.counters["max_draw_calls_scene"] = census().callsScene;
    state.counters["max_triangles"] = static_cast<double>(census().mostTriangles);
    state.counters["heaviest_scene"] = census().heaviestScene;
}

// The level benchmarks by scene index, one each for every level the content has: pick levels
// with --benchmark_filter, e.g. 'scene:7/'.
void registerLevels() {
    for (int scene = 1, count = levelCount(); scene <= count; ++scene) {
        std::string tail = "/scene:" + std::to_string(scene);
        benchmark::RegisterBenchmark(("BM_LevelSubmitFrame" + tail).c_str(), BM_LevelSubmitFrame, scene, false)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_LevelFullFrame" + tail).c_str(), BM_LevelFullFrame, scene, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->MinTime(1.5);
    }
    benchmark::RegisterBenchmark("BM_EveryLevel", BM_EveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
    auto heaviest = [](auto bench, bool fullPile) {
        return [bench, fullPile](benchmark::State& s) { bench(s, census().heaviestScene, fullPile); };
    };
    for (bool fullPile : {false, true}) {
        std::string name = fullPile ? "BM_FullPile" : "BM_Heaviest";
        benchmark::RegisterBenchmark((name + "LevelSubmitFrame").c_str(), heaviest(BM_LevelSubmitFrame, fullPile))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark((name + "LevelFullFrame").c_str(), heaviest(BM_LevelFullFrame, fullPile))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->MinTime(3.0);
    }
}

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
    if (g.view) hr::registerLevels();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
