// The page's events into Input: touches and the mouse on the canvas as the one pointer in
// canvas pixels (the first finger down owns it until it lifts), keys by their lower-case names
// ("space", "f3", "left", "a"; see Keys.h), arrow keys and WASD as the stick, and the page
// being away (page.js: hidden, left, out of focus, or a phone on its side) as focus loss.
// Handled touches and keys are kept from the page, so it neither scrolls nor zooms under the
// joystick.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/HeldKeys.h"
#include "platform/backend/Letterbox.h"
#include "platform/core/Math.h"

namespace hr {

class Input;

// "KeyA" -> "a", "ArrowLeft" -> "left", "Space" -> "space", "F3" -> "f3", "Enter" -> "return".
std::string keyNameFromCode(const std::string& code);

class WebInput {
public:
    explicit WebInput(Input& input);  // listens on the page from here on
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The picture's place on the canvas, in CSS pixels, and the canvas it shows.
    void setPicture(PixelRect picture, Vec2 canvas);
    // After a frame's events: the stick follows the keys when they changed, so a scripted
    // stick holds while nobody touches them.
    void finishEvents();

    // Called once each time the page goes away, and when it is back.
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;

    // The event handlers, public for the page's callbacks; each returns whether it used the event.
    bool key(const std::string& code, bool down, bool repeat);
    bool touch(long id, bool down, bool up, Vec2 at);
    bool mouse(bool changesButton, bool down, Vec2 at);
    void away(bool away);

private:
    Input& input_;
    PixelRect picture_;
    Vec2 canvas_{720, 1280};
    HeldKeys keys_;
    Vec2 lastKeyStick_{};
    long finger_ = -1;  // the touch that owns the pointer, -1 for none
    bool mouseDown_ = false;
    bool away_ = false;
};

}  // namespace hr
