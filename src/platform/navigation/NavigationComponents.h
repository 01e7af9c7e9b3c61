// Makes the navigation components known to scene files by their type names.
#pragma once

namespace hr {

class ComponentRegistry;

void registerNavigationComponents(ComponentRegistry& registry);

}  // namespace hr
