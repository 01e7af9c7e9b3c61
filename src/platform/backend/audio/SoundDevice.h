// Plays what Audio records on the sound device through SDL2_mixer. Without a device (none
// there, or SDL_AUDIODRIVER names one that does not open) it stays silent and says so once on
// the log; the records still reach every other listener.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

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

    // What the mixer is doing, for checks: channels sounding, and how many of them are paused.
    int playingChannels() const;
    int pausedChannels() const;

private:
    void playOnce(std::string_view clip);
    void onEvent(const AudioEvent& e);
    Mix_Chunk* chunk(std::string_view clip);

    Audio& audio_;
    Log& log_;
    int playListener_ = 0, eventListener_ = 0;
    bool open_ = false;
    bool muted_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<uint64_t, int> loops_;  // source id -> mixer channel
};

}  // namespace hr
