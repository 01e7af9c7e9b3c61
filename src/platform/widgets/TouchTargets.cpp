/*
 * Measures every button in the scene against the minimum touch size and logs those that fall
 * short.
 */
#include "platform/widgets/TouchTargets.h"

#include <cstdio>

#include "platform/scene/Scene.h"
#include "platform/widgets/Widgets.h"

namespace hr {

int warnSmallTouchTargets(const Scene& scene, Log& log) {
    int count = 0;
    for (SceneObject* o : scene.objects()) {
        if (!o->getComponent<Button>()) continue;
        Vec2 size = widgetLayoutRect(*o).size();
        // Both sides must reach the minimum: 96 x 96 passes, 200 x 90 is reported.
        if (size.x >= kMinTouchTarget && size.y >= kMinTouchTarget) continue;
        char line[256];
        // A very long object name cuts the message short at 255 characters.
        std::snprintf(line, sizeof line,
                      "button \"%s\" is %.0f x %.0f reference pixels; touch targets need %.0f x %.0f",
                      o->name().c_str(), size.x, size.y, kMinTouchTarget, kMinTouchTarget);
        log.write(line);
        ++count;
    }
    return count;
}

}  // namespace hr
