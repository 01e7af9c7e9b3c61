#include "platform/backend/WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/backend/GameView.h"
#include "platform/backend/InputBridge.h"
#include "platform/backend/PngFile.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Layout.h"

namespace hr {

namespace {

constexpr float kFixedStep = 1.0f / 60;
constexpr float kLongestFrame = 0.1f;  // after a stall the game slows down instead of leaping
// A screenshot whose last frame put a scene in place runs on until that scene is ready, by at
// most this many frames (a scene may hand over to another at once, as the loading scene does).
constexpr int kMostFramesToReady = 10;

// The view adds the counts of the frame it draws.
DebugStats overlayStats(Engine& engine, const RenderStats& last, float frameMs) {
    DebugStats s;
    s.frameMs = frameMs;
    s.drawCalls = last.drawCalls;
    s.objects = engine.scene() ? engine.scene()->objects().size() : 0;
    s.tweens = engine.tweens().running();
    return s;
}

void reportFont(const GameView& view) {
    if (!view.fontProblem().empty()) std::cerr << "hayrush: " << view.fontProblem() << "; texts are not drawn\n";
}

}  // namespace

int renderScreenshot(Engine& engine, const WindowOptions& options, const std::function<void()>& beforeFrame) {
    prepareOffscreenDrivers();
    std::string error;
    WindowSetup setup{options.width, options.height, false, true, options.title};
    auto view = GameView::open(setup, error, options.fontFile);
    GlFramebuffer target;
    if (!view || !target.create(options.width, options.height, error)) {
        std::cerr << "hayrush: cannot render a screenshot: " << error << "\n";
        return 1;
    }
    reportFont(*view);
    const int frames = std::max(options.frames, 1);
    for (int i = 0; i < frames || (!engine.sceneReady() && i < frames + kMostFramesToReady); ++i) {
        if (beforeFrame) beforeFrame();
        if (!engine.frame(kFixedStep)) {
            std::cerr << "hayrush: " << engine.error() << "\n";
            return 1;
        }
    }
    // Only the last frame is drawn: nothing on screen depends on earlier pictures. The overlay
    // reports the previous picture's draw calls, so with it on the frame is drawn twice.
    RenderStats last;
    if (options.showOverlay) last = view->renderTo(target, engine.scene());
    DebugStats stats = overlayStats(engine, last, kFixedStep * 1000);
    view->renderTo(target, engine.scene(), options.showOverlay ? &stats : nullptr);
    if (!writePng(options.screenshotPath, target.width(), target.height(), target.readPixels(), error)) {
        std::cerr << "hayrush: " << error << "\n";
        return 1;
    }
    return 0;
}

int runWindowed(Engine& engine, const WindowOptions& options, const std::function<void()>& beforeFrame) {
    if (!options.screenshotPath.empty()) return renderScreenshot(engine, options, beforeFrame);
    if (!displayAvailable()) {
        std::cerr << "hayrush: no display to open a window on (DISPLAY is not set); run with --headless, "
                     "or --screenshot FILE.png to draw offscreen\n";
        return 1;
    }
    std::string error;
    auto view = GameView::open({options.width, options.height, options.fullscreen, false, options.title}, error,
                               options.fontFile);
    if (!view) {
        std::cerr << "hayrush: " << error << "; run with --headless to play without a window\n";
        return 1;
    }
    reportFont(*view);
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    view->window().setVsync(true);

    InputBridge bridge(engine.input());
    bridge.onFocusLost = options.onFocusLost;
    bridge.onFocusGained = options.onFocusGained;
    bool overlay = options.showOverlay;
    RenderStats last;
    float smoothedMs = kFixedStep * 1000;
    Uint64 previous = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    int status = 0;

    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // Events: the window, keys, pointer and controller into Input.
        int ww = 0, wh = 0;
        view->window().windowSize(ww, wh);
        bridge.setPicture(view->pictureInWindow(), ww, wh, kCanvasSize);
        SDL_Event e;
        while (SDL_PollEvent(&e)) bridge.handle(e);
        bridge.finishEvents();
        if (bridge.quitRequested()) break;
        if (engine.input().keyDown(Key::F3)) overlay = !overlay;

        // Update: one engine frame on real time.
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = frame == 0 ? kFixedStep : static_cast<float>((now - previous) / ticksPerSecond);
        previous = now;
        dt = std::clamp(dt, 0.0f, kLongestFrame);
        smoothedMs += (dt * 1000 - smoothedMs) * 0.1f;
        if (beforeFrame) beforeFrame();
        if (!engine.frame(dt)) {
            std::cerr << "hayrush: " << engine.error() << "\n";
            status = 1;
            break;
        }

        // Render, unless the scene is still as authored: the picture before it stays up.
        if (!engine.sceneReady()) continue;
        DebugStats stats = overlayStats(engine, last, smoothedMs);
        last = view->render(engine.scene(), overlay ? &stats : nullptr);
        view->window().swap();
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return status;
}

}  // namespace hr
