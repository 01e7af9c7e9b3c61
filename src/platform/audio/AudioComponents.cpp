/*
 * Makes AudioSource known to the registry that scene files draw on.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"

namespace hr {

void registerAudioComponents(ComponentRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace hr
