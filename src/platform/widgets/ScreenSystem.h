// Feeds the pointer to the screens once per frame: taps on buttons call their operations, drags
// steer joysticks, and keys or a controller stick steer them when no drag does. Pointer
// presses that land on a widget that takes the pointer (see takesPointer) are marked consumed
// in Input from the press through the release, so pointer hooks over colliders skip them.
//
// A scene with screens needs one, made when the scene is put in place:
// scene.system<ScreenSystem>(). The engine then runs route() in the systems' frame step (after
// the frame hooks, also at time scale 0). Code that hands the pointer to colliders should call
// route() first: it runs once per frame whoever calls it. Its first run warns about buttons
// too small to touch.
//
// The notices waiting in Services (trouble with the saved progress) appear in the first scene
// that has widgets, as labels near the top of the screen for kNoticeSeconds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneSystem.h"
#include "platform/widgets/Layout.h"

namespace hr {

class Button;
class Input;
class Joystick;
class Scene;
class SceneObject;
class TweenRegistry;

constexpr float kNoticeSeconds = 6;

// A button moving with its screen (growing in, sliding away: a tween places it or a panel it
// sits on) takes no tap: the finger aimed at where it was, and what lies under the finger
// changes while the tap lasts. A press on it is the screen's all the same, never the field's.
bool movingWithItsScreen(const SceneObject& button, const TweenRegistry* tweens);
// Whether a tap on the button counts now: it is interactable, and still or allowed to move.
bool takesTapNow(const Button& button, const TweenRegistry* tweens);

class ScreenSystem : public SceneSystem {
public:
    explicit ScreenSystem(Scene& scene) : scene_(scene) {}

    void frame(float dt) override;
    void route();

    // A joystick joined the scene or is leaving it.
    void joysticksChanged() { joysticksKnown_ = false; }

private:
    void press(Input& input);
    void release(Input& input);
    void steer(Input& input);
    void findJoysticks();
    void showNotices();

    Scene& scene_;
    uint64_t routedFrame_ = 0;
    bool checkedTargets_ = false;
    bool capturing_ = false;  // the current press landed on a widget
    ComponentRef<Button> pressed_;
    ComponentRef<Joystick> dragged_;
    std::vector<ComponentRef<Joystick>> joysticks_;
    bool joysticksKnown_ = false;
};

}  // namespace hr
