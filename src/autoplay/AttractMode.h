// The window's attract mode: once the main menu has waited kIdleSeconds untouched, the
// autoplayer takes over; any touch, click, key or stick of the player's ends it at once.
// With `always` (hayrush --autoplay) it plays from the start and the player's input is ignored.
#pragma once

#include "autoplay/Autoplayer.h"
#include "autoplay/ScreenTaps.h"
#include "platform/core/Math.h"

namespace hr {

class Engine;

class AttractMode {
public:
    static constexpr float kIdleSeconds = 20;

    explicit AttractMode(bool always) : always_(always), on_(always) {}

    // Call before each frame, after the window has written the player's input.
    void beforeFrame(Engine& engine, float dt);
    bool playing() const { return on_; }

private:
    Autoplayer player_;
    ScreenButtons buttons_;
    bool always_;
    bool on_;
    float idle_ = 0;
    // The input as the autoplayer left it: anything else since is the player's.
    Vec2 stick_{};
    Vec2 pointer_{};
    bool pointerDown_ = false;
};

}  // namespace hr
