// The game's behaviours, by name for scene files, and its static flags for the trace.
#pragma once

#include "platform/scene/Fields.h"

namespace hr {

void registerGameComponents(ComponentRegistry& registry);

}  // namespace hr
