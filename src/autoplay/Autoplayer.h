// Plays the current level with a player's own inputs: taps on the buttons the screens show
// (play, the shop, next level, retry, resume) and the stick axes that steer the "Movement"
// joystick. It reads only what a player sees (FieldView, the counters) and chooses, a few
// times a second, what to do next: cut uncut grass (what the fire reaches next first), fetch a
// villager that is near, unload at the barn once the cargo is full or enough to pay, sell the
// coins, drop the passengers at the house, and pay at the gate once the cash covers the price
// shown on it; FieldPath finds the way there round fire and solid things. Between levels it
// buys whatever upgrade the gems cover, the cheapest first.
#pragma once

#include <string_view>
#include <vector>

#include "autoplay/FieldPath.h"
#include "autoplay/FieldView.h"
#include "autoplay/ScreenTaps.h"
#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class Engine;
class Scene;

class Autoplayer {
public:
    enum class Goal { Screens, Grass, Villager, Barn, Sell, House, Gate, Idle };

    // Sets this frame's input; call before the engine runs the frame.
    void drive(Engine& engine);

    Goal goal() const { return goal_; }
    // What the player is doing, for traces and tests ("cut", "unload", ...).
    std::string_view goalName() const;

private:
    bool useScreens(Engine& engine, Scene& scene, bool look);
    bool useShop(Engine& engine, Scene& scene);
    bool shopWanted(Engine& engine) const;
    void tap(Engine& engine, const SceneObject& button, float pause);
    void newLevel();
    void think(Engine& engine);
    bool chooseTarget(Goal goal, float reach);
    Vec2 steer(float dt);

    FieldView view_;
    ObjectRef vehicle_;  // changes with every scene load: a new level begins
    Goal goal_ = Goal::Screens;
    ObjectRef target_;
    Vec2 targetAt_{};
    FieldPath path_;
    Vec2 aimAt_{};  // where the way to the target leads next
    bool aimIsTarget_ = true;
    float thinkIn_ = 0;

    // The screens: a tap presses in one frame and lifts in the next, then waits a moment for
    // the button's panel to go.
    ScreenButtons buttons_;
    bool pointerDown_ = false;
    float tapPause_ = 0;
    float pauseAfterTap_ = 0;
    float lookIn_ = 0;
    int gemsWhenShopLeft_ = -1;  // the shop is looked into again once the gems have grown
    int cheapestSeen_ = 0;       // and cover the cheapest price it showed
    bool shopOpen_ = false;
    Vec2 shopCloseAt_{};
    float menuFor_ = 0;

    // Coins delivered to the barn's pile and not yet sold.
    int unsold_ = 0;
    int loadBefore_ = 0;

    // A target that does not come nearer is given up on until nothing else is left to do.
    std::vector<ObjectRef> givenUp_;
    float bestDistance_ = 0;
    float sinceCloser_ = 0;
    // Held up by something solid: back off sideways for a moment.
    Vec2 lastAt_{};
    float stillFor_ = 0;
    float dodgeFor_ = 0;
    Vec2 dodge_{};
    int dodges_ = 0;
};

}  // namespace hr
