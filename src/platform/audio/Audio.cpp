/*
 * Passes sounds on to the listeners, varying the pitch of clips that have a spread, and numbers
 * looping sources.
 */
#include "platform/audio/Audio.h"

#include <atomic>

#include "platform/audio/Clips.h"

namespace hr {

void Audio::play(SoundPlay sound) {
    if (!enabled_) return;
    // A spread of 0.1 multiplies the pitch by 0.9 to 1.1.
    if (const ClipInfo* c = findClip(sound.clip); c && c->pitchSpread > 0)
        sound.pitch *= 1 + random_.range(-c->pitchSpread, c->pitchSpread);
    listeners_.call(sound);
}

uint64_t Audio::newSourceId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

}  // namespace hr
