// The engine services a scene and its behaviours see: the handle tables, time, randomness, the log, the store,
// the tween registry, scene requests, notices for the player and the device-free records of
// sound and haptics.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/Handle.h"

namespace hr {

class Store;
class TweenRegistry;
class Input;
class Audio;
class Haptics;

struct Time {
    double time = 0;  // scaled seconds since the engine started
    double unscaledTime = 0;
    float deltaTime = 0;  // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step
    uint64_t frameCount = 0;
};

// Scene loading by index. A request takes effect after the current frame, so the active
// index stays readable until then.
class SceneRequests {
public:
    void load(int index) { pending_ = index; }
    int activeIndex() const { return active_; }
    int pending() const { return pending_; }
    int count() const { return count_; }
    // Engine side.
    void setActive(int index) {
        active_ = index;
        pending_ = -1;
    }
    void setCount(int n) { count_ = n; }

private:
    int active_ = -1;
    int pending_ = -1;
    int count_ = 0;
};

// The player's sound and vibration switches. The window's sound backend keeps them across
// restarts (apart from the game's stored values); headless runs start with both on.
struct PlayerSwitches {
    bool sound = true;
    bool vibration = true;
    std::function<void(const PlayerSwitches&)> onChange;

    void set(bool soundOn, bool vibrationOn) {
        sound = soundOn;
        vibration = vibrationOn;
        if (onChange) onChange(*this);
    }
};

// The portrait picture the game is made for, in reference pixels.
constexpr Vec2 kCanvasSize{720, 1280};

// The picture the screens are laid out on, in canvas pixels (origin bottom-left, y up): in the
// window and headless the 720 x 1280 reference; on a phone it takes the screen's shape, 720
// wide and taller (or 1280 high and wider), so that it fills the screen. The safe part is
// clear of notches, rounded corners and the home bar: the screens anchor to it. The page's
// frame loop keeps it current.
struct ScreenArea {
    Vec2 size = kCanvasSize;
    Vec2 safeMin{}, safeMax = kCanvasSize;

    ScreenArea() = default;
    explicit ScreenArea(Vec2 whole) : size(whole), safeMax(whole) {}
    ScreenArea(Vec2 whole, Vec2 safeLow, Vec2 safeHigh) : size(whole), safeMin(safeLow), safeMax(safeHigh) {}
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

struct Services {
    // The slot tables of this engine's objects and components: two engines never share them.
    HandleTables handles;
    Time time;
    Random random;
    // A stream of its own for where navigation agents wander, so that walkers neither shift nor
    // follow the rest of the game's draws (a villager's path does not depend on the grass cut).
    Random agentRandom;
    Log log;
    SceneRequests scenes;
    PlayerSwitches switches;
    ScreenArea screen;
    // Messages for the player from outside any scene (trouble with the saved progress). The
    // first scene with screens shows them for a few seconds and empties the list.
    std::vector<std::string> notices;
    // False where no picture is ever made (headless runs): work only the picture needs, such as
    // moving particles, is skipped there. Nothing the game reads depends on it.
    bool pictures = true;
    Store* store = nullptr;
    TweenRegistry* tweens = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    Haptics* haptics = nullptr;
};

}  // namespace hr
