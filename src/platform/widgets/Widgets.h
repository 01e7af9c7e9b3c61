// The screen toolkit's parts besides the rectangle (Widget.h): text labels, images, buttons and
// the on-screen joystick. They hold device-free state; the renderer draws them and the screen
// system (ScreenSystem) lays them out and feeds them the pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/OperationCall.h"

namespace hr {

enum class TextAlign { Left, Center, Right };

class TextLabel final : public Component {
public:
    static constexpr std::string_view kTypeName = "TextLabel";
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 48;           // reference pixels
    std::string align = "center";  // "left", "center", "right"

    static void describe(Fields<TextLabel>& f) {
        f.add("text", &TextLabel::text)
            .add("color", &TextLabel::color)
            .add("fontSize", &TextLabel::fontSize)
            .add("align", &TextLabel::align);
    }
};

class Image final : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";
    Color color{1, 1, 1, 1};
    // A generated shape: "rounded", "circle", "ring", "disc" (darker rim, light spot), "banded" (a
    // squat block crossed by two bands), "faceted" (a cut stone); empty: a plain rectangle.
    std::string sprite;
    // Off for a picture that only shows (a hint over the stick's area): touches go through it.
    bool takesPointer = true;

    static void describe(Fields<Image>& f) {
        f.add("color", &Image::color).add("sprite", &Image::sprite).add("takesPointer", &Image::takesPointer);
    }
};

// Tapping calls the named operation of the first behaviour of type `target` in the scene
// (for example target "UIScript", operation "playbtn"), then each of `calls` in order; a
// button may have either or both.
class Button final : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    std::string target;
    std::string operation;
    std::vector<OperationCall> calls;
    bool interactable = true;
    // Takes a tap while its screen moves too: for a button whose operation is right in every
    // state and that nothing else slides under, such as closing a panel still sliding in.
    bool tapWhileMoving = false;
    bool pressed = false;  // held down by the pointer right now (set by the screen system)

    static void describe(Fields<Button>& f) {
        f.add("target", &Button::target)
            .add("operation", &Button::operation)
            .add("calls", &Button::calls)
            .add("interactable", &Button::interactable)
            .add("tapWhileMoving", &Button::tapWhileMoving);
    }
    // The target type is registered and has the operation (see ButtonCall.cpp).
    FieldProblem validate(const ComponentRegistry& registry) const;
};

// A floating stick in the lower screen: horizontal and vertical axes in -1..1 from a pointer
// drag, clamped to the stick's circle; keys and a controller stick give the same axes.
class Joystick final : public Component {
public:
    static constexpr std::string_view kTypeName = "Joystick";
    float radius = 120;  // reference pixels
    float horizontal = 0;
    float vertical = 0;
    // Set by the screen system while a drag holds the stick: the stick's centre is where the
    // drag began, in canvas pixels (y up).
    bool dragging = false;
    Vec2 centre{};

    static void describe(Fields<Joystick>& f) { f.add("radius", &Joystick::radius); }

    // Tell the screen system, which steers every joystick of the scene (see ScreenSystem.cpp).
    void onAttach() override;
    void onDestroy() override;
};

}  // namespace hr
