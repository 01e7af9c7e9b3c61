/*
 * Registers the five widget component types, making them available to code that looks types up by
 * name.
 */
#include "platform/widgets/UiComponents.h"

#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Widget>();
    registry.add<TextLabel>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Joystick>();
}

}  // namespace hr
