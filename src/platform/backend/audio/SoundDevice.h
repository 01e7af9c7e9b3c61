// Plays what Audio records on the sound device: our mixer (platform/audio/Mixer.h) renders
// into the device's buffer at the device's own rate. Without a device (none there, or
// SDL_AUDIODRIVER names one that does not open) it stays silent and says so once on the log;
// the records still reach every other listener.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace hr {

class Log;

class SoundDevice {
public:
    // Loads every clip of Clips.h from soundsDir/<name>.wav; `audio` and `log` must outlive it.
    SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool hasDevice() const { return device_ != 0; }
    // Silences everything (loops keep their place) and skips new one-shots.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    int rate() const { return mixer_ ? mixer_->rate() : 0; }

    // What the mixer is doing, for checks: voices sounding, and how many of them are paused.
    int playingChannels() const;
    int pausedChannels() const;

private:
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool muted_ = false;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<MixerFeed> feed_;
};

}  // namespace hr
