// Plays what Audio records on the sound device. On the desktop (SoundDevice.cpp) our mixer
// (platform/audio/Mixer.h) renders into the device's buffer at the device's own rate; in the
// browser (web/WebSoundDevice.cpp) Web Audio plays the clips at the mixer's levels, with a
// compressor standing in for its limiter. The build picks one. Without a device (none there,
// SDL_AUDIODRIVER naming one that does not open, a browser without Web Audio) it stays silent
// and says so once on the log; the records still reach every other listener. A browser starts
// sound only after the player touches the page, so until the first tap or key one-shots are
// dropped and loops wait; focus loss suspends all sound at once.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/Audio.h"

namespace hr {

class Log;

class SoundDevice {
public:
    // Loads every clip of Clips.h from soundsDir/<name>.wav; `audio` and `log` must outlive it.
    SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool hasDevice() const;
    // Silences everything (loops keep their place) and skips new one-shots.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // The rate the mixer renders at; 0 without a device, and in the browser, whose page mixes.
    int rate() const;

    // What the device is doing, for checks: sounds playing (loops included), and how many of
    // them wait out a pause.
    int playingChannels() const;
    int pausedChannels() const;

private:
    struct Device;  // what the implementation keeps: the mixer and its feed, or the page's loops

    std::unique_ptr<Device> device_;
    bool muted_ = false;
};

}  // namespace hr
