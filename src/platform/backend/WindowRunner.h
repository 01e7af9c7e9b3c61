// The game in a window: events into Input, engine.frame(dt) on real time, then the picture
// (none of a scene that has not yet run a frame of its own, see Engine::sceneReady).
// With screenshotPath set it instead runs `frames` frames at a fixed 1/60 s offscreen, and
// more while the scene is not ready, and writes the last one as a PNG; that needs no display.
#pragma once

#include <functional>
#include <string>

namespace hr {

class Engine;

struct WindowOptions {
    int width = 720, height = 1280;
    bool fullscreen = false;
    std::string title;
    std::string screenshotPath;
    int frames = -1;           // stop after this many frames; -1 runs until the window closes
    bool showOverlay = false;  // start with the F3 debug overlay shown
    std::string fontFile;      // for GameView::open: empty bakes Font::defaultPath() at start
    // Called once each time the window loses focus or is minimised (the game pauses).
    std::function<void()> onFocusLost;
    // Called when the window has focus again.
    std::function<void()> onFocusGained;
};

// Returns the exit code: 0 when the window was closed or the frames ran out, 1 when no
// window could be opened (the message says why and points at --headless) or a scene failed.
// beforeFrame runs after the events and before each engine frame (scripted input).
int runWindowed(Engine& engine, const WindowOptions& options, const std::function<void()>& beforeFrame = {});
int renderScreenshot(Engine& engine, const WindowOptions& options, const std::function<void()>& beforeFrame = {});

}  // namespace hr
