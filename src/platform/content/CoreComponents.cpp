/*
 * Puts Camera and Widget into the registry that the caller passes in.
 */
#include "platform/content/CoreComponents.h"

#include "platform/scene/Camera.h"
#include "platform/widgets/Widget.h"

namespace hr {

void registerCoreComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<Widget>();
}

}  // namespace hr
