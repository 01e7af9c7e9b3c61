// The renderer on the sample field: 2,500 grass patches, 150 hay pieces, 20 villagers, the
// tractor, barn, fire and a screen, at 720 x 1280. Draws with whatever GL the machine has;
// with no display that is Mesa's software renderer, held to two threads (LP_NUM_THREADS=2)
// unless the environment says otherwise.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "SampleField.h"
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
