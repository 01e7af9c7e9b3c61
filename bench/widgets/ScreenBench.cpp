// The screen system's share of a frame in a large field: a quiet frame while objects come and
// go (the joystick list is gathered again), and a tap (two hit tests over the widget tree).
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/widgets/ScreenSystem.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace {

struct Field {
    hr::Engine engine;
    hr::Scene* scene;
    hr::ScreenSystem* screens;

    explicit Field(int patches) {
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<hr::Scene>(engine.services(), 1, "bench"));
        scene = engine.scene();
        screens = &scene->system<hr::ScreenSystem>();
        for (int i = 0; i < patches; ++i) scene->create("patch");
        hr::SceneObject& hud = scene->create("HUD");
        hud.addComponent<hr::Widget>().anchorMax = {1, 1};
        for (int i = 0; i < 30; ++i) {
            hr::SceneObject& b = scene->create("button", &hud);
            b.addComponent<hr::Widget>().anchoredPosition = {static_cast<float>(i * 10), 0};
            b.addComponent<hr::Image>();
            b.addComponent<hr::Button>();
        }
        hr::SceneObject& stick = scene->create("Movement", &hud);
        stick.addComponent<hr::Widget>();
        stick.addComponent<hr::Joystick>();
        engine.frame(1.0f / 60);
    }
    void frame() {
        engine.services().time.frameCount++;
        screens->route();
    }
};

void quietFrameWhileObjectsChange(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    hr::SceneObject* extra = nullptr;
    for (auto _ : state) {
        // One object more or less each frame, as hay pieces come and go.
        if (extra) {
            f.scene->destroy(*extra);
            f.scene->processDestructions();
            extra = nullptr;
        } else {
            extra = &f.scene->create("hay");
        }
        f.frame();
    }
}
BENCHMARK(quietFrameWhileObjectsChange)->Arg(3000);

void tapFrame(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    hr::Input& input = f.engine.input();
    for (auto _ : state) {
        input.setPointer(true, {100, 100});
        input.setPointer(false, {100, 100});
        f.frame();
        input.endFrame();
    }
}
BENCHMARK(tapFrame)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
