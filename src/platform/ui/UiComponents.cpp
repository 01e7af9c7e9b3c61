/*
 * Registers the UI component types, SettingsToggles among them, so that a registry can find them
 * by name.
 */
#include "platform/ui/UiComponents.h"

#include "platform/ui/SettingsToggles.h"
#include "platform/ui/Widget.h"
#include "platform/ui/Widgets.h"

namespace hr {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Widget>();
    registry.add<TextLabel>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Joystick>();
    registry.add<SettingsToggles>();
}

}  // namespace hr
