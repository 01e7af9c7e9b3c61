// Window events into Input: keys (Key::Space, Key::F3, Key::Left, ...), arrow keys and
// WASD as the stick (so both axes at once give (1, 1)), a game controller's left stick, and
// mouse and touch as one pointer in canvas pixels. A touch arrives once: the mouse events
// that SDL makes up from touches are ignored.
#pragma once

#include <functional>

#include "platform/backend/HeldKeys.h"
#include "platform/backend/Letterbox.h"
#include "platform/core/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace hr {

class Input;

class InputBridge {
public:
    explicit InputBridge(Input& input) : input_(input), keys_(input) {}
    ~InputBridge();
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;

    // The picture's place in the window, in window points, and the canvas it shows.
    void setPicture(PixelRect picture, int windowWidth, int windowHeight, Vec2 canvas);
    void handle(const SDL_Event& event);
    // After a frame's events: the stick follows keys and controller when they changed, so
    // a scripted stick holds while nobody touches them.
    void finishEvents();

    bool quitRequested() const { return quit_; }
    // Called once each time the window loses focus or is minimised.
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;

private:
    Vec2 toCanvas(float windowX, float windowY) const;
    void loseFocus();
    void gainFocus();
    Vec2 deviceStick() const;

    Input& input_;
    PixelRect picture_;
    int windowWidth_ = 1, windowHeight_ = 1;
    Vec2 canvas_{720, 1280};
    HeldKeys keys_;
    Vec2 controllerStick_{};
    Vec2 lastDeviceStick_{};
    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    long long finger_ = -1;  // the touch that owns the pointer, -1 for none
    bool mouseDown_ = false;
    bool focused_ = true;
    bool quit_ = false;
};

}  // namespace hr
