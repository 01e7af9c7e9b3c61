// A level's field: 60 m × 60 m with 50 blockers (barns, fences, haystacks). Measured: the build
// at scene load, 20 grass patches catching fire in one frame, and a crowd of 30 villagers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBox.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace {

using namespace hr;

constexpr float kFrame = 1.0f / 60;

struct Field {
    Services services;
    std::unique_ptr<Scene> scene;
    Random random{7};

    Field() {
        services.log.setEcho(false);
        scene = std::make_unique<Scene>(services, 1, "bench");
        scene->create("Field").addComponent<NavGround>().size = {60, 0, 60};
        for (int i = 0; i < 50; ++i) {
            SceneObject& o = scene->create("Blocker");
            Vec3 size{random.range(1.0f, 3.0f), random.range(1.0f, 3.0f), random.range(1.0f, 3.0f)};
            o.setPosition({random.range(-27.0f, 27.0f), size.y * 0.5f, random.range(-27.0f, 27.0f)});
            o.addComponent<NavBlocker>().size = size;
        }
    }
    NavWorld& world() { return scene->system<NavWorld>(); }
    Vec3 somewhere() {
        for (;;) {
            Vec3 p{random.range(-28.0f, 28.0f), 0, random.range(-28.0f, 28.0f)};
            if (std::optional<Vec3> q = world().nearestPoint(p, 0.5f)) return *q;
        }
    }
};

void BM_BuildField60x60With50Blockers(benchmark::State& state) {
    Field f;
    for (auto _ : state) benchmark::DoNotOptimize(f.world().build());
    state.counters["tiles"] = f.world().tileCount();
    state.counters["polygons"] = f.world().polygonCount();
}
BENCHMARK(BM_BuildField60x60With50Blockers)->Unit(benchmark::kMillisecond);

// Patches of the game's sizes: argument 0 boxes of 2 m, 1 cylinders of 1 m radius.
void BM_Carve20ObstaclesInOneFrame(benchmark::State& state) {
    Field f;
    f.world().build();
    std::vector<NavObstacle*> patches;
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = f.scene->create("Patch");
        o.setPosition(f.somewhere() + Vec3{0, 0.5f, 0});
        NavObstacle& ob = o.addComponent<NavObstacle>();
        ob.shape = state.range(0) == 0 ? "box" : "cylinder";
        ob.size = {2, 1, 2};
        ob.radius = 1;
        patches.push_back(&ob);
    }
    f.world().frame(kFrame);
    for (auto _ : state) {
        for (NavObstacle* p : patches) p->setCarving(true);
        f.world().frame(kFrame);
        state.PauseTiming();
        for (NavObstacle* p : patches) p->setCarving(false);
        f.world().frame(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Carve20ObstaclesInOneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Villagers wander: each one that arrives is sent somewhere new within the timed frame.
void BM_Crowd30AgentsFrame(benchmark::State& state) {
    Field f;
    f.world().build();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = f.scene->create("Villager");
        o.setPosition(f.somewhere());
        agents.push_back(&o.addComponent<NavAgent>());
    }
    std::vector<Vec3> targets;
    for (int i = 0; i < 256; ++i) targets.push_back(f.somewhere());
    size_t next = 0;
    auto wander = [&] {
        for (NavAgent* a : agents)
            if (!a->hasDestination() || (!a->pathPending() && a->remainingDistance() < 0.5f))
                a->setDestination(targets[next++ % targets.size()]);
    };
    for (int i = 0; i < 120; ++i) {  // under way before timing starts
        wander();
        f.world().frame(kFrame);
    }
    // Each frame timed on its own too: a frame that plans many paths is the one that drops.
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        wander();
        f.world().frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    // Seconds per agent and frame.
    state.counters["per_agent"] =
        benchmark::Counter(30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Crowd30AgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
