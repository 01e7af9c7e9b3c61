// Where widgets sit on the screen. Canvas coordinates are reference pixels of the portrait
// screen (720 x 1280, or the phone's own shape: ScreenArea) with the origin at the bottom-left
// corner and y growing upwards, the same as anchors (0, 0 is a parent's bottom-left) and the
// pointer in Input. Root widgets anchor to the screen's safe area; a root widget stretched
// over all of it (a backdrop, a dimming panel) reaches out to the screen's edges, while what
// it holds keeps to the safe area. Without a ScreenArea the functions use the scene's.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Services.h"

namespace hr {

class SceneObject;
class Scene;
class Widget;

struct Rect {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    friend bool operator==(Rect a, Rect b) = default;
};

// Edges count as inside; where two rectangles share an edge the one drawn on top wins.
inline bool contains(Rect r, Vec2 p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

// The rectangle of a widget in canvas pixels. The parent's rectangle is the parent widget's,
// or the safe area for a root widget or one whose parent has no Widget; an object without a
// Widget reads as the safe area. localScale (x, y) scales the rectangle about its pivot and
// multiplies down the widget hierarchy; localPosition plays no part.
Rect widgetRect(const SceneObject& object);
Rect widgetRect(const SceneObject& object, const ScreenArea& screen);
// The same rectangle with every scale taken as 1: the size the layout gives it.
Rect widgetLayoutRect(const SceneObject& object);
Rect widgetLayoutRect(const SceneObject& object, const ScreenArea& screen);

// Visits the widgets of objects active in the hierarchy in draw order: scene roots in creation
// order, each object before its children, children in order (later ones drawn on top).
using WidgetVisitor = std::function<void(SceneObject&, Widget&, const Rect&)>;
void forEachWidget(const Scene& scene, const WidgetVisitor& visit);

// Whether a widget takes the pointer: an enabled Widget with a Button, a Joystick or a visible
// Image (alpha above 0). Labels and bare layout rectangles let the pointer through.
bool takesPointer(const SceneObject& object);

// The topmost widget under a point that takes the pointer, or null; one scaled to nothing is
// under no point.
SceneObject* topWidgetAt(const Scene& scene, Vec2 point);

}  // namespace hr
