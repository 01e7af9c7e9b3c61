// Our mixer: the clips that sound now, each at its level in the mix (Clips.h) and pitch,
// summed and put through a limiter, so that however many cues coincide nothing reaches full
// scale. The sound device and the headless recorder both play through it, so a WAV written by
// the headless runner is what the window would have played. One thread may drive it while
// another renders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Limiter.h"

namespace hr {

struct ClipInfo;

// Mono 16-bit samples at a rate: a clip as loaded from its file.
struct Pcm {
    std::vector<int16_t> samples;
    int rate = 0;
};

class Mixer {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxCopies = 4;  // of one clip sounding at once: a fifth ends the oldest

    explicit Mixer(int rate);
    int rate() const { return rate_; }

    // Loads every clip of Clips.h from dir/<name>.wav; returns a line for each that failed.
    std::vector<std::string> loadClips(const std::filesystem::path& dir);
    void addClip(const ClipInfo& info, Pcm pcm);

    // A clip not loaded is skipped. An engine clip played over its own running loop revs that
    // loop instead of starting a second engine.
    void play(const SoundPlay& sound);
    void onEvent(const AudioEvent& event);
    // Muted: nothing new starts and the output is silent; loops keep their place.
    void setMuted(bool muted);

    // Fills `out` with the next samples of the mix, in -kCeiling..kCeiling.
    void render(std::span<float> out);

    // For checks: voices sounding (loops included, those fading out not), and how many of them
    // wait out a pause.
    int voices() const;
    int pausedVoices() const;
    // The lowest limiter gain since the last call (1: nothing was limited).
    float takeLowestGain();

private:
    struct Clip {
        const ClipInfo* info;
        Pcm pcm;
    };
    struct Voice {
        const Clip* clip;
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples per output sample
        float gain = 0, target = 0;
        int64_t delay = 0;    // output samples before it starts
        uint64_t loopId = 0;  // 0: a one-shot
        int64_t revAge = -1;  // output samples since a rev began; -1: none
        int64_t order = 0;    // when it started, to end the oldest first
        bool ending = false;  // fading out, then gone
        bool done = false;    // a one-shot that ran out
    };

    const Clip* find(std::string_view name) const;
    void start(Voice v);
    float next(Voice& v);

    int rate_;
    mutable std::mutex mutex_;
    std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Voice> voices_;
    Limiter limiter_;
    int64_t started_ = 0;
    bool paused_ = false, muted_ = false;
};

// Hands what Audio records to a mixer for as long as it lives.
class MixerFeed {
public:
    MixerFeed(Audio& audio, Mixer& mixer);
    ~MixerFeed();
    MixerFeed(const MixerFeed&) = delete;
    MixerFeed& operator=(const MixerFeed&) = delete;

private:
    Audio& audio_;
    int plays_, events_;
};

}  // namespace hr
