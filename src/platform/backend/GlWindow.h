// An SDL window with an OpenGL 3.3 core context. Where no display exists, a hidden window
// for offscreen drawing still works through SDL's offscreen driver and Mesa's software
// renderer (see prepareOffscreenDrivers).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace hr {

struct WindowSetup {
    int width = 720, height = 1280;
    bool fullscreen = false;
    bool hidden = false;
    std::string title{};
};

// True when there is a display to open a window on, or the user chose a video driver.
bool displayAvailable();
// Picks SDL's offscreen video and dummy audio drivers unless the user chose others, so that
// drawing and sound need no display and no sound device.
void prepareOffscreenDrivers();

class GlWindow {
public:
    // Null with a message when SDL, the window or the context cannot be made.
    static std::unique_ptr<GlWindow> open(const WindowSetup& setup, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void windowSize(int& w, int& h) const;    // in the points that mouse events use
    void drawableSize(int& w, int& h) const;  // in pixels
    void setVsync(bool on);
    // Shows the frame, then waits until the one before it is drawn: a driver that does not
    // wait for the screen keeps no more than two frames queued, and their memory.
    void swap();
    SDL_Window* sdlWindow() const { return window_; }
    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    std::string rendererName() const;

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    [[maybe_unused]] void* inFlight_ = nullptr;  // the fence after the last frame shown (a GLsync; the page has none)
};

}  // namespace hr
