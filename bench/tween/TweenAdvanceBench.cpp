// Advancing running tweens: the frame cost at the game's counts, and heap allocations in the
// steady state (the shared counter replaces the global operator new; the figure should be 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct World {
    hr::Engine engine;
    hr::Scene* scene;
    hr::TweenRegistry& tweens = engine.tweens();
    std::vector<hr::SceneObject*> objects;

    explicit World(int count) {
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<hr::Scene>(engine.services(), 1, "bench"));
        scene = engine.scene();
        tweens.setCapacity(5000, 5000);  // what the game asks for
        for (int i = 0; i < count; ++i) objects.push_back(&scene->create("o"));
    }
    // Half the tweens move, half scale.
    void start(int i, float duration) {
        hr::SceneObject& o = *objects[static_cast<size_t>(i)];
        if (i % 2 == 0)
            tweens.move(o, {static_cast<float>(i % 97), 0, static_cast<float>(i % 89)}, duration);
        else
            tweens.scale(o, {2, 0.5f, 2}, duration);
    }
};

void report(benchmark::State& state, long allocations, int tweensPerFrame) {
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(tweensPerFrame),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every tween runs through the whole timed loop.
void AdvanceRunningTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w(n);
    for (int i = 0; i < n; ++i) w.start(i, 1e7f);
    w.tweens.advance(kFrame);
    long before = hr::bench::gAllocations;
    for (auto _ : state) w.tweens.advance(kFrame);
    long allocations = hr::bench::gAllocations - before;
    if (w.tweens.running() != static_cast<size_t>(n)) state.SkipWithError("tweens ended inside the timed loop");
    report(state, allocations, n);
}
BENCHMARK(AdvanceRunningTweens)->Arg(5000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// The same, with one more object moved and shaken at once: two kinds write its position, so
// every advance goes through all the lists together in start order.
void AdvanceInStartOrder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w(n + 1);
    for (int i = 0; i < n; ++i) w.start(i, 1e7f);
    hr::SceneObject& both = *w.objects.back();
    w.tweens.move(both, {1, 2, 3}, 1e7f, hr::Space::Local);
    w.tweens.shakePosition(both, 1e7f, 1, 10, 90);
    w.tweens.advance(kFrame);
    long before = hr::bench::gAllocations;
    for (auto _ : state) w.tweens.advance(kFrame);
    long allocations = hr::bench::gAllocations - before;
    report(state, allocations, n + 2);
}
BENCHMARK(AdvanceInStartOrder)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Tweens of half a second, a thirtieth of them restarted every frame: the pool stays near its
// size, so once warmed up neither finishing nor starting tweens allocates.
void AdvanceWithTweensStartingAndEnding(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int perFrame = n / 30;
    World w(n);
    int next = 0;
    auto frame = [&] {
        for (int k = 0; k < perFrame; ++k, next = (next + 1) % n) w.start(next, 0.5f);
        w.tweens.advance(kFrame);
    };
    for (int i = 0; i < 120; ++i) frame();
    long before = hr::bench::gAllocations;
    for (auto _ : state) frame();
    long allocations = hr::bench::gAllocations - before;
    state.counters["running"] = static_cast<double>(w.tweens.running());
    report(state, allocations, static_cast<int>(w.tweens.running()));
}
BENCHMARK(AdvanceWithTweensStartingAndEnding)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
