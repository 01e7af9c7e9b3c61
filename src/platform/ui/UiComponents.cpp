#include "platform/ui/UiComponents.h"

#include "platform/ui/SettingsToggles.h"
#include "platform/ui/Widget.h"
#include "platform/ui/Widgets.h"

namespace hr {

namespace {
template <class T>
void addOnce(ComponentRegistry& registry) {
    if (!registry.find(T::kTypeName)) registry.add<T>();
}
}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    addOnce<Widget>(registry);
    addOnce<TextLabel>(registry);
    addOnce<Image>(registry);
    addOnce<Button>(registry);
    addOnce<Joystick>(registry);
    addOnce<SettingsToggles>(registry);
}

}  // namespace hr
