/*
 * Turns a scene object's sound requests into calls on Audio and keeps its own end times. Nothing
 * is asked of the device: isPlaying compares the unscaled clock with ends worked out from clip
 * lengths, so it also answers where the services have no Audio. A loop has no end time, only a
 * flag that stop clears.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/Clips.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace hr {

AudioSource::AudioSource() : sourceId_(Audio::newSourceId()) {}

// The copy takes a new id, so that stopping it does not stop the original's loop.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      sourceId_(Audio::newSourceId()) {}

double AudioSource::now() const { return services().time.unscaledTime; }

double AudioSource::lengthOf(std::string_view clipName) {
    if (const ClipInfo* c = findClip(clipName)) return c->seconds;
    services().log.write("AudioSource on \"" + sceneObject().name() + "\": no clip named \"" + std::string(clipName) +
                         "\"");
    return 0;
}

void AudioSource::play() {
    Audio* audio = services().audio;
    // A loop already running is ended first, as the new one starts under the same id.
    stop();
    if (!isActiveAndEnabled()) return;
    if (loop) {
        if (lengthOf(clip) <= 0) return;
        looping_ = true;
        if (audio) audio->startLoop(clip, sceneObject().name(), sourceId_);
    } else {
        clipEnds_ = now() + lengthOf(clip);
        if (audio) audio->play(clip, sceneObject().name());
    }
}

void AudioSource::playOneShot(std::string_view clipName, float pitch, float gainDb) {
    if (!isActiveAndEnabled()) return;
    // A 3 s clip at pitch 2 lasts 1.5 s; the max keeps a longer one-shot started earlier counting
    // as playing.
    oneShotsEnd_ = std::max(oneShotsEnd_, now() + lengthOf(clipName) / pitch);
    if (Audio* audio = services().audio) audio->play({clipName, sceneObject().name(), pitch, gainDb});
}

void AudioSource::stop() {
    clipEnds_ = 0;
    if (!looping_) return;
    looping_ = false;
    if (Audio* audio = services().audio) audio->stopLoop(sceneObject().name(), sourceId_);
}

bool AudioSource::isPlaying() const {
    if (!isActiveAndEnabled()) return false;
    double t = now();
    return looping_ || t < clipEnds_ || t < oneShotsEnd_;
}

FieldProblem AudioSource::validate(const ComponentRegistry&) const {
    if (clip.empty() || findClip(clip)) return {};
    return {"clip", "no sound clip named \"" + clip + "\""};
}

void AudioSource::onLiveChanged(bool live) {
    if (live && playOnAwake)
        play();
    else if (!live) {
        stop();
        // stop leaves the one-shots' end alone, so it is cleared here.
        oneShotsEnd_ = 0;
    }
}

void AudioSource::onDestroy() { stop(); }

}  // namespace hr
