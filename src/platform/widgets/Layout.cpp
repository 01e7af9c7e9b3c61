/*
 * Works out widget rectangles from anchors, size, pivot and scale, and finds the widget under a
 * point. Nothing is cached: a Frame is computed on demand and handed from parent to child. A query
 * for one object climbs to its root first (frameOf), while a walk over the scene goes down from
 * the roots (visitTree); both choose between the same frame builders and must keep agreeing. The
 * pointer search runs on that walk and relies on its draw order.
 */
#include "platform/widgets/Layout.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A widget's rectangle before scaling (`layout`, in canvas pixels, what its children lay out
// in) and the map that takes such points onto the screen: screen = offset + scale * point, per
// axis. A root backdrop reaches past its layout by `bleedLow` and `bleedHigh`.
struct Frame {
    Rect layout;
    Vec2 offset{};
    Vec2 scale{1, 1};
    Vec2 bleedLow{}, bleedHigh{};

    Rect laid() const { return {layout.min - bleedLow, layout.max + bleedHigh}; }
    Rect onScreen() const {
        Rect r = laid();
        Vec2 a = offset + mul(scale, r.min), b = offset + mul(scale, r.max);
        // A negative scale swaps the corners, so they are sorted again: 10..30 at scale -1 becomes
        // -30..-10.
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

Frame canvasFrame(const ScreenArea& screen) { return {{screen.safeMin, screen.safeMax}}; }

Frame childFrame(const Frame& parent, const SceneObject& object, const Widget& w) {
    const Rect& p = parent.layout;
    Vec2 span = p.size();
    Vec2 a0 = p.min + mul(w.anchorMin, span), a1 = p.min + mul(w.anchorMax, span);
    // `size` is added to the anchors' span. In a parent 0..100 wide, anchors 0 and 1 with size -20
    // give 80; with pivot 0.5 and no anchoredPosition the pivot is at 50 and the layout is 10..90.
    // Where the anchors coincide, `size` is the whole size.
    Vec2 size = a1 - a0 + w.size;
    Vec2 pivot = a0 + mul(w.pivot, a1 - a0) + w.anchoredPosition;
    Frame f;
    f.layout.min = pivot - mul(w.pivot, size);
    f.layout.max = f.layout.min + size;
    // Own scale about the pivot, then the parent's map.
    Vec3 s3 = object.localScale();
    Vec2 s{s3.x, s3.y};
    f.scale = mul(parent.scale, s);
    // Chosen so that the pivot stays put under the widget's own scale. With pivot 50, scale 2 and
    // an unscaled parent the offset is -50: 50 maps to 50, and 10..90 to -30..130.
    f.offset = parent.offset + mul(parent.scale, pivot - mul(s, pivot));
    return f;
}

// A widget whose parent frame is the screen's safe area.
Frame rootFrame(const ScreenArea& screen, const SceneObject& object, const Widget& w) {
    Frame f = childFrame(canvasFrame(screen), object, w);
    // Only the anchors are compared, and exactly; size and anchoredPosition don't matter. A safe
    // area of 40..1240 on a height of 1280 gives a bleed of 40 at each end, which takes the layout
    // back to 0..1280 if nothing else shifts it.
    if (w.anchorMin == Vec2{0, 0} && w.anchorMax == Vec2{1, 1}) {
        f.bleedLow = screen.safeMin;
        f.bleedHigh = screen.size - screen.safeMax;
    }
    return f;
}

// Only the direct parent counts: a widget under a plain object is a root even if a widget sits
// higher up.
bool isRoot(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    return !parent || !parent->getComponent<Widget>();
}

Frame frameOf(const SceneObject& object, const ScreenArea& screen) {
    const Widget* w = object.getComponent<Widget>();
    if (!w) return canvasFrame(screen);
    if (isRoot(object)) return rootFrame(screen, object, *w);
    // The parent exists here, since isRoot has ruled out null.
    return childFrame(frameOf(*object.parent(), screen), object, *w);
}

void visitTree(SceneObject& object, const Frame& parent, const ScreenArea& screen, const WidgetVisitor& visit) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    Widget* w = object.getComponent<Widget>();
    // The same three cases as in frameOf, with the parent's frame passed in instead of being
    // recomputed at every level.
    Frame f = !w               ? canvasFrame(screen)
              : isRoot(object) ? rootFrame(screen, object, *w)
                               : childFrame(parent, object, *w);
    if (w) visit(object, *w, f.onScreen());
    for (SceneObject* child : object.children()) visitTree(*child, f, screen, visit);
}

const ScreenArea& screenOf(const SceneObject& object) { return object.scene().services().screen; }

}  // namespace

Rect widgetRect(const SceneObject& object) { return widgetRect(object, screenOf(object)); }
Rect widgetRect(const SceneObject& object, const ScreenArea& screen) { return frameOf(object, screen).onScreen(); }

Rect widgetLayoutRect(const SceneObject& object) { return widgetLayoutRect(object, screenOf(object)); }
// Scale is left out, but a stretched root's bleed is still included.
Rect widgetLayoutRect(const SceneObject& object, const ScreenArea& screen) { return frameOf(object, screen).laid(); }

void forEachWidget(const Scene& scene, const WidgetVisitor& visit) {
    const ScreenArea& screen = scene.services().screen;
    for (SceneObject* o : scene.objects())
        if (!o->parent()) visitTree(*o, canvasFrame(screen), screen, visit);
}

bool takesPointer(const SceneObject& object) {
    const Widget* w = object.getComponent<Widget>();
    if (!w || !w->isActiveAndEnabled()) return false;
    auto live = [](const Component* c) { return c && c->isActiveAndEnabled(); };
    // A live button or joystick takes the pointer whatever its image's alpha or takesPointer flag
    // says.
    if (live(object.getComponent<Button>()) || live(object.getComponent<Joystick>())) return true;
    const Image* image = object.getComponent<Image>();
    return live(image) && image->takesPointer && image->color.a > 0;
}

SceneObject* topWidgetAt(const Scene& scene, Vec2 point) {
    SceneObject* top = nullptr;
    forEachWidget(scene, [&](SceneObject& o, Widget&, const Rect& r) {
        // A widget scaled to nothing is not drawn, so it takes nothing either.
        const Vec2 size = r.size();
        // Later visits are drawn on top, so each match replaces the one before. The size test is
        // needed because contains counts edges as inside: a rectangle 50..50 would still hold the
        // point 50.
        if (size.x > 0 && size.y > 0 && contains(r, point) && takesPointer(o)) top = &o;
    });
    return top;
}

}  // namespace hr
