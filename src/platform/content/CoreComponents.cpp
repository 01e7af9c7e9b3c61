#include "platform/content/CoreComponents.h"

#include "platform/scene/Camera.h"
#include "platform/ui/Widget.h"

namespace hr {

void registerCoreComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<Widget>();
}

}  // namespace hr
