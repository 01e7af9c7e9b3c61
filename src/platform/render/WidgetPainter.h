// Paints the screens: every active widget's image and text label in hierarchy order
// (children over parents), and a joystick while it is dragged.
#pragma once

#include <functional>
#include <string_view>

#include "platform/render/QuadPainter.h"

namespace hr {

class Scene;

// Sprite names an Image can use; any other name draws a plain rectangle and is reported once
// through `warn`.
bool isKnownSprite(std::string_view sprite);

void paintWidgets(const Scene& scene, QuadPainter& painter,
                  const std::function<void(std::string_view sprite, std::string_view object)>& warn);

}  // namespace hr
