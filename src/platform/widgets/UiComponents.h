// The screen toolkit's component types for scene files.
#pragma once

namespace hr {

class ComponentRegistry;

// Adds Widget, TextLabel, Image, Button and Joystick; a type already registered is left as it is.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace hr
