// What the level manager asks of the level's screens; UIScript answers. Declared here so that
// the level flow needs nothing above it.
#pragma once

namespace hr {

class Joystick;
class SceneObject;

class LevelScreens {
public:
    // Each starts its end panel's sequence and returns at once.
    virtual void showlevelcomplete() = 0;
    virtual void showlevelfailed() = 0;
    // The on-screen joystick (disabled when a level ends) and the main menu (scaled in after
    // the intro); null when the scene has none.
    virtual Joystick* screensJoystick() const = 0;
    virtual SceneObject* mainMenu() const = 0;

protected:
    ~LevelScreens() = default;
};

}  // namespace hr
