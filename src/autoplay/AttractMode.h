// The window's attract mode: once the main menu has waited kIdleSeconds untouched, the
// autoplayer takes over; any touch, click, key or stick of the player's ends it at once.
// It plays on a copy of the stored progress that is never saved, so a demo neither advances the
// player's levels nor spends their gems; when the player takes over, their own store comes back
// and the game starts again from the loading scene, at their level's menu.
// With `always` (hayrush --autoplay) it plays from the start, as the player, on their store, and
// the player's input is ignored.
#pragma once

#include <memory>

#include "autoplay/Autoplayer.h"
#include "autoplay/ScreenTaps.h"
#include "platform/core/Math.h"

namespace hr {

class Engine;
class Store;

class AttractMode {
public:
    static constexpr float kIdleSeconds = 20;

    explicit AttractMode(bool always);
    ~AttractMode();

    // Call before each frame, after the window has written the player's input.
    void beforeFrame(Engine& engine, float dt);
    bool playing() const { return on_; }
    // The window lost or regained focus. Time away is not idle time: the count starts again
    // when the window is back. A demo stops with the game while the window is away, and the
    // player gets their own game back at their level's menu when it returns.
    void focusLost();
    void focusGained(Engine& engine);

private:
    void begin(Engine& engine);
    void end(Engine& engine);

    Autoplayer player_;
    std::unique_ptr<Store> scratch_;  // the demo's progress
    Store* own_ = nullptr;            // the player's, while the demo plays
    ScreenButtons buttons_;
    bool always_;
    bool on_;
    bool focused_ = true;
    float idle_ = 0;
    // The input as the autoplayer left it: anything else since is the player's.
    Vec2 stick_{};
    Vec2 pointer_{};
    bool pointerDown_ = false;
};

}  // namespace hr
