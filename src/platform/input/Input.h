// Device-free input state, sampled once per frame: the window backend or the headless script
// writes it, behaviours and widgets read it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/core/Math.h"

namespace hr {

class Input {
public:
    // Called by the engine at the start of every frame: "pressed this frame" questions reset.
    void beginFrame() {
        pressed_.clear();
        pointerPressed_ = pointerReleased_ = pointerConsumed_ = false;
    }

    void setKey(std::string_view name, bool down) {
        std::string k(name);
        if (down && !held_.contains(k)) pressed_.insert(k);
        if (down)
            held_.insert(k);
        else
            held_.erase(k);
    }
    // True in the frame the key went down.
    bool keyDown(std::string_view name) const { return pressed_.contains(std::string(name)); }
    bool keyHeld(std::string_view name) const { return held_.contains(std::string(name)); }

    // Axes from keys, a controller or a script, in -1..1 each (not normalised together).
    void setStick(Vec2 axes) { stick_ = axes; }
    Vec2 stick() const { return stick_; }

    // Positions are in pixels of the 720 x 1280 reference canvas, y up from the bottom edge
    // (the window converts from its own pixels).
    void setPointer(bool down, Vec2 screen) {
        if (down && !pointerHeld_) pointerPressed_ = true;
        if (!down && pointerHeld_) pointerReleased_ = true;
        pointerHeld_ = down;
        pointer_ = screen;
    }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerReleased() const { return pointerReleased_; }
    // Set by the screens when this frame's pointer belongs to a button or the joystick, so
    // pointer hooks over colliders leave it alone.
    void consumePointer() { pointerConsumed_ = true; }
    bool pointerConsumed() const { return pointerConsumed_; }

private:
    std::unordered_set<std::string> held_, pressed_;
    Vec2 stick_{};
    Vec2 pointer_{};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false, pointerConsumed_ = false;
};

}  // namespace hr
