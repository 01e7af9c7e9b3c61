// Screen widgets: rectangles placed by anchors, pivot and anchored position inside their
// parent's rectangle (the screen for a root widget), in reference pixels of a 720 x 1280
// portrait screen. Scale and activation come from the widget's scene object.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Final, so that it is found by its type alone (SceneObject::getComponent).
class Widget final : public Component {
public:
    static constexpr std::string_view kTypeName = "Widget";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};  // added to the anchors' span

    static void describe(Fields<Widget>& f) {
        f.add("anchorMin", &Widget::anchorMin)
            .add("anchorMax", &Widget::anchorMax)
            .add("pivot", &Widget::pivot)
            .add("anchoredPosition", &Widget::anchoredPosition)
            .add("size", &Widget::size);
    }
};

}  // namespace hr
