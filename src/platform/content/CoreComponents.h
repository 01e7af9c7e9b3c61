// The engine's own component types that scene files may use (Camera, Widget); callers add the
// game's behaviours, physics and navigation types to the same registry.
#pragma once

#include "platform/scene/Fields.h"

namespace hr {

void registerCoreComponents(ComponentRegistry& registry);

}  // namespace hr
