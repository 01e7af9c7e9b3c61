// A sound source on a scene object. It asks Audio for its sounds (so the headless trace and the
// sound device both hear them) and answers isPlaying from the clip lengths in Clips.h, on
// unscaled time: sounds go on at time scale 0 (the pause panel), like the device does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    std::string clip;
    bool loop = false;         // play() repeats the clip until stop() or the source stops being live
    bool playOnAwake = false;  // play() each time the source becomes live

    static void describe(Fields<AudioSource>& f) {
        f.add("clip", &AudioSource::clip).add("loop", &AudioSource::loop).add("playOnAwake", &AudioSource::playOnAwake);
        f.operation("play", &AudioSource::play).operation("stop", &AudioSource::stop);
    }

    AudioSource();
    AudioSource(const AudioSource& other);  // the fields only; a copy is silent

    // Plays `clip` from the start (a loop restarts). A source that is not live stays silent.
    void play();
    // Plays another clip over whatever sounds, at a pitch and a level of its own (on top of the
    // clip's in the mix); it runs out by itself.
    void playOneShot(std::string_view clipName, float pitch = 1, float gainDb = 0);
    // Ends play()'s clip or loop; one-shots run out.
    void stop();
    // Something this source started is still sounding.
    bool isPlaying() const;

    // The clip is known (or not set).
    FieldProblem validate(const ComponentRegistry&) const;

    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    double now() const;
    double lengthOf(std::string_view clipName);

    uint64_t sourceId_;
    bool looping_ = false;
    double clipEnds_ = 0;  // unscaled time
    double oneShotsEnd_ = 0;
};

}  // namespace hr
