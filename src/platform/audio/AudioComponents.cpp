#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"

namespace hr {

void registerAudioComponents(ComponentRegistry& registry) {
    if (!registry.find(AudioSource::kTypeName)) registry.add<AudioSource>();
}

}  // namespace hr
