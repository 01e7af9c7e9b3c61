// Costs of the engine core's per-frame work: hook dispatch, waiting sequences, and the heap
// allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

struct EmptyFrame : Behaviour {
    static constexpr std::string_view kTypeName = "EmptyFrame";
    void frame() override {}
};

struct Sleeper : Behaviour {
    static constexpr std::string_view kTypeName = "Sleeper";
    Sequence sleep(float s) { co_await wait(s); }
};

struct Busy : Behaviour {
    static constexpr std::string_view kTypeName = "Busy";
    int n = 0;
    void frame() override { ++n; }
    void physicsStep() override { ++n; }
    Sequence tick() {
        for (;;) co_await wait(0.25f);
    }
};

std::unique_ptr<Engine> makeEngine() {
    auto e = std::make_unique<Engine>();
    e->services().log.setEcho(false);
    e->setScene(std::make_unique<Scene>(e->services(), 1));
    return e;
}

void BM_FrameHookDispatch(benchmark::State& state) {
    auto e = makeEngine();
    Scene& s = *e->scene();
    for (int i = 0; i < state.range(0); ++i) s.create("o").addComponent<EmptyFrame>();
    s.runPendingStarts();
    for (auto _ : state) s.dispatchFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameHookDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingSequencesNoneDue(benchmark::State& state) {
    auto e = makeEngine();
    Scene& s = *e->scene();
    auto& b = s.create("o").addComponent<Sleeper>();
    for (int i = 0; i < state.range(0); ++i) b.sleep(1000.0f + static_cast<float>(i));
    e->frame(1.0f / 60);
    for (auto _ : state) s.resumeSequences();
    state.counters["waiting"] = static_cast<double>(s.sequences().waiting());
}
BENCHMARK(BM_WaitingSequencesNoneDue)->Arg(10000)->Unit(benchmark::kNanosecond);

// Whole frames of a scene where nothing is made or destroyed: objects with frame and step
// hooks, sequences that wake and wait again. Reports heap allocations per frame.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    auto e = makeEngine();
    Scene& s = *e->scene();
    for (int i = 0; i < 1000; ++i) s.create("o").addComponent<Busy>().tick();
    for (int i = 0; i < 120; ++i) e->frame(1.0f / 60);
    long before = bench::gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        e->frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
