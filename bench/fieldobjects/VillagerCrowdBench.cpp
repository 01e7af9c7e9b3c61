// Level 11 (the meadow) as the game loads it, with its villagers made up to N from the Villager template,
// while the fire spreads from the level's starting patches and every patch it reaches carves
// the navigation mesh. Each iteration is one 1/60 s frame of the whole engine; the level starts
// again after 60 s of play.
//
//   VillagerCrowd/villagers:0    the level without villagers
//   VillagerCrowd/villagers:30   with 30: the difference is what the crowd costs
// Counters per frame: hooks_us is the frame-hook phase (every frame hook, then the systems:
// carving and the crowd step, the animations), steps_us the physics steps, seq_us the timed
// sequences (the fire's spreading); p99_us and max_us are of whole frames; burning is the mean
// number of burning patches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "fieldobjects/PeopleScript.h"
#include "platform/navigation/NavWorld.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kPlaySeconds = 60;

struct Level {
    std::unique_ptr<Store> store = Store::inMemory();
    Engine engine;

    Level(const GameContent& content, int villagers) {
        engine.services().log.setEcho(false);
        engine.setStore(store.get());
        std::string error;
        auto scene =
            content.loadFile(GameContent::contentDir() / "scenes" / "level11.json", 11, engine.services(), error);
        if (!scene) throw std::runtime_error(error);

        std::vector<PeopleScript*> people;
        scene->findObjectsOfType(people);
        for (size_t i = static_cast<size_t>(villagers); i < people.size(); ++i)
            scene->destroy(people[i]->sceneObject());
        Random random(7);
        const SceneObject& villager = *scene->findTemplate("Villager");
        for (int i = static_cast<int>(people.size()); i < villagers;) {
            Vec3 p{random.range(-17.0f, 23.0f), 0, random.range(-33.0f, 25.0f)};
            if (std::optional<Vec3> q = scene->system<NavWorld>().nearestPoint(p, 0.5f)) {
                scene->instantiate(villager, *q, Quat{});
                ++i;
            }
        }
        engine.setScene(std::move(scene));
        callOperation(*engine.scene(), "UIScript", "playbtn");
        engine.setProfiling(true);
    }
};

void VillagerCrowd(benchmark::State& state) {
    GameContent content;
    std::string error;
    if (!content.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int villagers = static_cast<int>(state.range(0));
    std::unique_ptr<Level> level;
    FramePhases phases;
    std::vector<double> us;
    double burning = 0;
    auto fresh = [&] {
        if (level) {
            const FramePhases& p = level->engine.phases();
            phases.frameHooks += p.frameHooks;
            phases.steps += p.steps;
            phases.sequences += p.sequences;
        }
        level = std::make_unique<Level>(content, villagers);
    };
    fresh();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        level->engine.frame(kFrame);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
        burning += static_cast<double>(level->engine.scene()->countWithTag("BurningGrass"));
        if (level->engine.services().time.time >= kPlaySeconds) fresh();
    }
    fresh();
    const double frames = static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    state.counters["hooks_us"] = phases.frameHooks * 1e6 / frames;
    state.counters["steps_us"] = phases.steps * 1e6 / frames;
    state.counters["seq_us"] = phases.sequences * 1e6 / frames;
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["burning"] = burning / frames;
}

// Two minutes of play: the fire's whole run through the meadow, twice.
BENCHMARK(VillagerCrowd)
    ->Arg(0)
    ->Arg(30)
    ->ArgName("villagers")
    ->Iterations(7200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
