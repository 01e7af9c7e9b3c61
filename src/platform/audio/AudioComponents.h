// The audio component types for scene files.
#pragma once

namespace hr {

class ComponentRegistry;

// Adds AudioSource.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace hr
