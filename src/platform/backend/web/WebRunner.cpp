// The window runner in the browser: the page calls one frame per display refresh
// (emscripten's main loop); events arrive between frames through WebInput. runWindowed hands
// the loop to the page and does not return: the caller's objects stay alive with the page.
// The picture fills the page at its shape, the screens keeping to its safe area; while a
// durable save is on its way to IndexedDB (saves.js) the game holds its frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "platform/backend/GameView.h"
#include "platform/backend/WindowRunner.h"
#include "platform/backend/web/PageHooks.h"
#include "platform/backend/web/WebInput.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Layout.h"

// clang-format off
EM_JS(int, hr_saves_waiting, (), { return Module.hrSaves && Module.hrSaves.waiting ? 1 : 0; });
// The page's safe-area insets in CSS pixels (page.js keeps them): top, right, bottom, left.
EM_JS(double, hr_safe_inset, (int side), { return (Module.hrInsets && Module.hrInsets[side]) || 0; });
// index.html?fast (page.js): every frame plays the longest frame's steps, whatever the clock.
EM_JS(int, hr_page_fast, (), { return Module.hrFast ? 1 : 0; });
// clang-format on

namespace hr {

namespace {

constexpr float kFixedStep = 1.0f / 60;
constexpr float kLongestFrame = 0.1f;  // after a stall (or a hidden page) the game slows instead of leaping

struct PageLoop {
    PageLoop(Engine& e, std::function<void()> before) : engine(e), beforeFrame(std::move(before)) {}
    Engine& engine;
    std::function<void()> beforeFrame;
    std::unique_ptr<GameView> view;
    std::unique_ptr<WebInput> input;
    bool overlay = false;
    RenderStats last;
    float smoothedMs = kFixedStep * 1000;
    double previousMs = 0;
};

// The canvas of the page's shape, and the part of it clear of the screen's notches and corners.
ScreenArea pageScreen(int ww, int wh) {
    Vec2 size = fillingCanvas(ww, wh, kCanvasSize);
    float perCss = ww > 0 ? size.x / static_cast<float>(ww) : 1;
    auto inset = [&](int side) { return static_cast<float>(hr_safe_inset(side)) * perCss; };
    Vec2 low{inset(3), inset(2)}, high{size.x - inset(1), size.y - inset(0)};
    if (high.x <= low.x || high.y <= low.y) return ScreenArea(size);
    return {size, low, high};
}

void frame(void* data) {
    PageLoop& loop = *static_cast<PageLoop*>(data);
    Engine& engine = loop.engine;
    if (hr_saves_waiting()) {
        loop.previousMs = 0;  // the wait is no time in the game
        return;
    }
    int ww = 0, wh = 0;
    loop.view->window().windowSize(ww, wh);
    engine.services().screen = pageScreen(ww, wh);
    PixelRect picture{0, 0, ww, wh};
    loop.input->setPicture(picture, engine.services().screen.size);
    setPagePicture(picture);
    loop.input->finishEvents();
    if (engine.input().keyDown(Key::F3)) loop.overlay = !loop.overlay;

    double now = emscripten_get_now();
    float dt = loop.previousMs == 0 ? kFixedStep : static_cast<float>((now - loop.previousMs) / 1000.0);
    loop.previousMs = now;
    dt = std::clamp(dt, 0.0f, kLongestFrame);
    loop.smoothedMs += (dt * 1000 - loop.smoothedMs) * 0.1f;
    // A fast page plays the longest frame every frame: a test's minutes of play in less time, as
    // a stalled page would play them.
    if (hr_page_fast()) dt = kLongestFrame;
    if (loop.beforeFrame) loop.beforeFrame();
    if (!engine.frame(dt)) {
        std::cerr << "hayrush: " << engine.error() << "\n";
        emscripten_cancel_main_loop();
        return;
    }

    // Render, unless the scene is still as authored: the picture before it stays up.
    if (!engine.sceneReady()) return;
    DebugStats stats;
    stats.frameMs = loop.smoothedMs;
    stats.drawCalls = loop.last.drawCalls;
    stats.objects = engine.scene() ? engine.scene()->objects().size() : 0;
    stats.tweens = engine.tweens().running();
    loop.last = loop.view->render(engine.scene(), loop.overlay ? &stats : nullptr);
    pageFrameDone();
}

}  // namespace

int renderScreenshot(Engine&, const WindowOptions&, const std::function<void()>&) {
    std::cerr << "hayrush: the browser build draws no screenshots; use the desktop build's --screenshot\n";
    return 1;
}

int runWindowed(Engine& engine, const WindowOptions& options, const std::function<void()>& beforeFrame) {
    if (!options.screenshotPath.empty()) return renderScreenshot(engine, options, beforeFrame);
    std::string error;
    // Lives as long as the page does.
    auto* loop = new PageLoop(engine, beforeFrame);
    loop->view = GameView::open({}, error, options.fontFile);
    if (!loop->view) {
        std::cerr << "hayrush: " << error << "\n";
        delete loop;
        return 1;
    }
    if (!loop->view->fontProblem().empty())
        std::cerr << "hayrush: " << loop->view->fontProblem() << "; texts are not drawn\n";
    loop->overlay = options.showOverlay;
    loop->input = std::make_unique<WebInput>(engine.input());
    loop->input->onFocusLost = options.onFocusLost;
    loop->input->onFocusGained = options.onFocusGained;
    setPageEngine(&engine);
    setPageAwayHandler([input = loop->input.get()](bool away) { input->away(away); });
    emscripten_set_main_loop_arg(frame, loop, 0, EM_TRUE);
    return 0;
}

}  // namespace hr
