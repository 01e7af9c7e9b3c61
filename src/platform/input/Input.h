// Device-free input state, sampled once per frame: the window backend or the headless script
// writes it, behaviours and widgets read it.
#pragma once

#include <bitset>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace hr {

class Input {
public:
    // Called by the engine as every frame ends, with a scene or without: the frame's "pressed
    // this frame" answers are done, and what the devices write next belongs to the next frame.
    void endFrame() {
        pressed_.reset();
        pointerPressed_ = pointerReleased_ = pointerConsumed_ = false;
    }

    void setKey(Key k, bool down) {
        const size_t i = static_cast<size_t>(k);
        if (down && !held_[i]) pressed_[i] = true;
        held_[i] = down;
    }
    // True in the frame the key went down. Kept apart from the held state, so a key let go and
    // pressed again between two frames still counts.
    bool keyDown(Key k) const { return pressed_[static_cast<size_t>(k)]; }
    bool keyHeld(Key k) const { return held_[static_cast<size_t>(k)]; }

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
    std::bitset<kKeyCount> held_, pressed_;
    Vec2 stick_{};
    Vec2 pointer_{};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false, pointerConsumed_ = false;
};

}  // namespace hr
