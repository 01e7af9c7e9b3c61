// Plays what Audio records on the sound device: through SDL2_mixer on the desktop
// (SoundDevice.cpp), through Web Audio in the browser (web/WebSoundDevice.cpp); the build picks
// one. Without a device (none there, SDL_AUDIODRIVER naming one that does not open, a browser
// without Web Audio) it stays silent and says so once on the log; the records still reach every
// other listener. A browser starts sound only after the player touches the page, so until the
// first tap or key one-shots are dropped and loops wait; focus loss suspends all sound at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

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

    bool hasDevice() const { return open_; }
    // Silences everything (loops keep their place) and skips new one-shots.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // What the device is doing, for checks: sounds playing (loops included), and how many of
    // them wait out a pause.
    int playingChannels() const;
    int pausedChannels() const;

private:
    struct Device;  // what the implementation keeps of the device (clips, loop channels)

    void playOnce(std::string_view clip);
    void onEvent(const AudioEvent& e);

    Audio& audio_;
    std::unique_ptr<Device> device_;
    int playListener_ = 0, eventListener_ = 0;
    bool open_ = false;
    bool muted_ = false;
};

}  // namespace hr
