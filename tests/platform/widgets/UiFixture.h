// A scene with the screen system and helpers to place widgets and move the pointer.
#pragma once

#include "SceneFixture.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScreenSystem.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr::test {

struct Place {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{100, 100};
    Vec2 scale{1, 1};
};

inline Widget& placeWidget(SceneObject& o, const Place& p) {
    Widget& w = o.addComponent<Widget>();
    w.anchorMin = p.anchorMin;
    w.anchorMax = p.anchorMax;
    w.pivot = p.pivot;
    w.anchoredPosition = p.position;
    w.size = p.size;
    o.setLocalScale({p.scale.x, p.scale.y, 1});
    return w;
}

// A widget with its lower-left corner at `min` on the canvas (or in its parent).
inline Place at(Vec2 min, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, min, size}; }

struct UiFixture : SceneFixture {
    ScreenSystem& screens = scene->system<ScreenSystem>();
    Input& input = engine.input();

    SceneObject& widget(const std::string& name, const Place& p, SceneObject* parent = nullptr) {
        SceneObject& o = scene->create(name, parent);
        placeWidget(o, p);
        return o;
    }
    SceneObject& image(const std::string& name, const Place& p, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, p, parent);
        o.addComponent<Image>();
        return o;
    }

    void press(Vec2 p) {
        input.setPointer(true, p);
        frames(1);
    }
    void drag(Vec2 p) {
        input.setPointer(true, p);
        frames(1);
    }
    void release(Vec2 p) {
        input.setPointer(false, p);
        frames(1);
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
};

}  // namespace hr::test
