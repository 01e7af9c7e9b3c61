// Fire spreading through a square field of grass patches made like the game's (trigger box,
// renderer, flames, navigation obstacle, animator, GrassScript), lit from one corner once play
// is pressed. Each iteration is one 1/60 s frame of the whole engine.
//
//   FireSpread/50/nav:0   every frame from play until the last patch has burnt out
//   FireSpread/50/nav:1   the same over a navigation mesh that the burning patches carve
//   FireFront/N/s         the first s seconds only: as many burning patches whatever the field
//   IdleField/N           the field before play: what the patches cost when nothing burns
// Times are of the frame alone (manual timing); counting the burning patches between frames is
// left out. The counter seq_us is the frame's timed-sequence phase, where the fire's own work
// (rays, tags, lighting) happens; the rest of a frame is what every patch costs, burning or not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "grass/GrassScript.h"
#include "levelflow/GameManagerScript.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavBox.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "ui/UIScript.h"

namespace hr {
namespace {

constexpr float kSpacing = 0.9f;
constexpr float kFrame = 1.0f / 60;

struct Field {
    Engine engine;
    int side;
    std::vector<SceneObject*> patches;

    Field(int n, bool navmesh) : side(n) {
        UIScript::LevelStart = false;
        GameManagerScript::LevelFailed = false;
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<Scene>(engine.services(), 1, "field"));
        Scene& s = *engine.scene();
        s.beginLoading();
        if (navmesh) {
            float extent = static_cast<float>(n) * kSpacing;
            SceneObject& ground = s.create("Ground");
            ground.setPosition({extent / 2 - kSpacing / 2, 0, extent / 2 - kSpacing / 2});
            auto& g = ground.addComponent<NavGround>();
            g.center = {0, -0.2f, 0};
            g.size = {extent + 2, 0, extent + 2};
        }
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                SceneObject& o = s.create("Patch_" + std::to_string(r) + "_" + std::to_string(c));
                o.setTag("Grass");
                o.setPosition({static_cast<float>(c) * kSpacing, 0, static_cast<float>(r) * kSpacing});
                auto& box = o.addComponent<BoxCollider>();
                box.setSize({1, 0.4f, 1});
                box.setTrigger(true);
                o.addComponent<MeshRenderer>().size = {0.96f, 0.3f, 0.96f};
                auto& flames = o.addComponent<ParticleEffect>();
                flames.playOnStart = false;
                o.addComponent<NavObstacle>();
                o.addComponent<Animator>().controller = "RedGrass";
                auto& grass = o.addComponent<GrassScript>();
                grass.Fire = &flames;
                grass.Grey = {0.42f, 0.42f, 0.4f, 1};
                grass.ThisisStart = r == 0 && c == 0;
                patches.push_back(&o);
            }
        s.finishLoading();
        // Start hooks and the first physics steps, which place every collider once.
        for (int i = 0; i < 3; ++i) engine.frame(kFrame);
    }
    ~Field() { UIScript::LevelStart = false; }

    size_t burning() { return engine.scene()->countWithTag("BurningGrass"); }
};

struct FrameTimes {
    std::vector<double> us;
    double burningSum = 0;
    double sequenceSeconds = 0;
    void report(benchmark::State& state) {
        if (us.empty()) return;
        state.counters["seq_us"] = sequenceSeconds * 1e6 / static_cast<double>(us.size());
        std::sort(us.begin(), us.end());
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
        state.counters["burning"] = burningSum / static_cast<double>(us.size());
    }
};

// Runs frames of the fire from play for `seconds` (or until it has burnt out), timing each.
void runFire(benchmark::State& state, int n, bool navmesh, double seconds) {
    FrameTimes times;
    std::unique_ptr<Field> field;
    double end = 0;
    auto fresh = [&] {
        if (field) times.sequenceSeconds += field->engine.phases().sequences;
        field = std::make_unique<Field>(n, navmesh);
        field->engine.setProfiling(true);
        UIScript::LevelStart = true;
        end = field->engine.services().time.time + seconds;
    };
    fresh();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        field->engine.frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        double frameSeconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(frameSeconds);
        times.us.push_back(frameSeconds * 1e6);
        size_t burning = field->burning();
        times.burningSum += static_cast<double>(burning);
        if (field->engine.services().time.time >= end || (burning == 0 && field->engine.services().time.time > 6))
            fresh();
    }
    times.sequenceSeconds += field->engine.phases().sequences;
    times.report(state);
}

void FireSpread(benchmark::State& state) { runFire(state, static_cast<int>(state.range(0)), state.range(1) != 0, 1e9); }
void FireFront(benchmark::State& state) {
    runFire(state, static_cast<int>(state.range(0)), false, static_cast<double>(state.range(1)));
}

void IdleField(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        field.engine.frame(kFrame);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

// The whole spread from one corner of 50 x 50 is about 12,000 frames.
BENCHMARK(FireSpread)
    ->ArgsProduct({{50}, {0, 1}})
    ->ArgNames({"side", "nav"})
    ->Iterations(12100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FireFront)
    ->ArgsProduct({{25, 50, 100}, {20, 60}})
    ->ArgNames({"side", "s"})
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleField)->Arg(25)->Arg(50)->Arg(100)->ArgName("side")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
