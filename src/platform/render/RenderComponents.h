// Registers the render components by name for scene files.
#pragma once

namespace hr {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace hr
