#include "platform/widgets/Layout.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A widget's rectangle before scaling (`layout`, in canvas pixels) and the map that takes
// such points onto the screen: screen = offset + scale * point, per axis.
struct Frame {
    Rect layout;
    Vec2 offset{};
    Vec2 scale{1, 1};

    Rect onScreen() const {
        Vec2 a = offset + mul(scale, layout.min), b = offset + mul(scale, layout.max);
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

Frame canvasFrame(Vec2 canvas) { return {{{0, 0}, canvas}}; }

Frame childFrame(const Frame& parent, const SceneObject& object, const Widget& w) {
    const Rect& p = parent.layout;
    Vec2 span = p.size();
    Vec2 a0 = p.min + mul(w.anchorMin, span), a1 = p.min + mul(w.anchorMax, span);
    Vec2 size = a1 - a0 + w.size;
    Vec2 pivot = a0 + mul(w.pivot, a1 - a0) + w.anchoredPosition;
    Frame f;
    f.layout.min = pivot - mul(w.pivot, size);
    f.layout.max = f.layout.min + size;
    // Own scale about the pivot, then the parent's map.
    Vec3 s3 = object.localScale();
    Vec2 s{s3.x, s3.y};
    f.scale = mul(parent.scale, s);
    f.offset = parent.offset + mul(parent.scale, pivot - mul(s, pivot));
    return f;
}

Frame frameOf(const SceneObject& object, Vec2 canvas) {
    const Widget* w = object.getComponent<Widget>();
    if (!w) return canvasFrame(canvas);
    const SceneObject* parent = object.parent();
    Frame p = parent ? frameOf(*parent, canvas) : canvasFrame(canvas);
    return childFrame(p, object, *w);
}

void visitTree(SceneObject& object, const Frame& parent, Vec2 canvas, const WidgetVisitor& visit) {
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    Widget* w = object.getComponent<Widget>();
    Frame f = w ? childFrame(parent, object, *w) : canvasFrame(canvas);
    if (w) visit(object, *w, f.onScreen());
    for (SceneObject* child : object.children()) visitTree(*child, f, canvas, visit);
}

}  // namespace

Rect widgetRect(const SceneObject& object, Vec2 canvas) { return frameOf(object, canvas).onScreen(); }

Rect widgetLayoutRect(const SceneObject& object, Vec2 canvas) { return frameOf(object, canvas).layout; }

void forEachWidget(const Scene& scene, const WidgetVisitor& visit, Vec2 canvas) {
    for (SceneObject* o : scene.objects())
        if (!o->parent()) visitTree(*o, canvasFrame(canvas), canvas, visit);
}

bool takesPointer(const SceneObject& object) {
    const Widget* w = object.getComponent<Widget>();
    if (!w || !w->isActiveAndEnabled()) return false;
    auto live = [](const Component* c) { return c && c->isActiveAndEnabled(); };
    if (live(object.getComponent<Button>()) || live(object.getComponent<Joystick>())) return true;
    const Image* image = object.getComponent<Image>();
    return live(image) && image->takesPointer && image->color.a > 0;
}

SceneObject* topWidgetAt(const Scene& scene, Vec2 point, Vec2 canvas) {
    SceneObject* top = nullptr;
    forEachWidget(
        scene,
        [&](SceneObject& o, Widget&, const Rect& r) {
            // A widget scaled to nothing is not drawn, so it takes nothing either.
            const Vec2 size = r.size();
            if (size.x > 0 && size.y > 0 && contains(r, point) && takesPointer(o)) top = &o;
        },
        canvas);
    return top;
}

}  // namespace hr
