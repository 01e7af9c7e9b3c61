// Advancing the animators of a large field: every patch has one, a tenth of them play.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace {

void animateField(benchmark::State& state) {
    std::string error;
    // The state loops, so its 0.3 s track, 18 frames of 1/60 s, starts over and the playing
    // animators stay busy however many iterations run.
    hr::AnimationLibrary::shared().add(
        hr::AnimationController::parse(nlohmann::json::parse(R"({"states": {"Cut": {"loop": true, "tracks": [
            {"scale": [[0, 1, 1, 1], [0.15, 1.2, 0.6, 1.2], [0.3, 1, 1, 1]]}]}}})"),
                                       "BenchPatch", "bench", error));
    hr::Engine engine;
    engine.services().log.setEcho(false);
    engine.setScene(std::make_unique<hr::Scene>(engine.services(), 1, "bench"));
    hr::Scene& scene = *engine.scene();
    int count = static_cast<int>(state.range(0));
    // Each animator gets the controller, but just every tenth plays; the rest measure what an idle
    // one costs.
    for (int i = 0; i < count; ++i) {
        hr::Animator& a = scene.create("patch").addComponent<hr::Animator>();
        a.controller = "BenchPatch";
        if (i % 10 == 0) a.play("Cut");
    }
    hr::AnimationSystem& system = scene.system<hr::AnimationSystem>();
    // Calling the system directly, not the engine's frame, keeps hooks, physics and rendering out
    // of the time.
    for (auto _ : state) system.frame(1.0f / 60);
    // Agrees with the i % 10 test for multiples of ten: 3000 gives 300.
    state.counters["playing"] = count / 10;
}
BENCHMARK(animateField)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
