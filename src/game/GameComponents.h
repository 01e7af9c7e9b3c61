// The game's behaviours, by name for scene files, its static flags for the trace, and the
// objects a level must hold.
#pragma once

#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/scene/Fields.h"

namespace hr {

void registerGameComponents(ComponentRegistry& registry);

// What every level scene must hold for the level flow to run all its steps.
std::vector<RequiredObject> levelObjects();

}  // namespace hr
