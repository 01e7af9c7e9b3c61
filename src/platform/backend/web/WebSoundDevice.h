// SoundDevice in the browser: what Audio records, played through Web Audio at the mix levels
// of Clips.h, with a compressor standing in for the mixer's limiter. Browsers start
// sound only after the player touches the page, so the first tap or key unlocks it; until
// then one-shots are dropped and loops wait. Focus loss suspends all sound at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/audio/Audio.h"

namespace hr {

class Log;
struct ClipInfo;

class SoundDevice {
public:
    // Decodes every clip of Clips.h from soundsDir/<name>.wav; `audio` and `log` must outlive it.
    SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool hasDevice() const { return open_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // Sounds playing now (loops included), and how many of them wait out a pause.
    int playingChannels() const;
    int pausedChannels() const;

private:
    void onEvent(const AudioEvent& e);

    Audio& audio_;
    int playListener_ = 0, eventListener_ = 0;
    bool open_ = false;
    bool muted_ = false;
    std::map<uint64_t, const ClipInfo*> loopClips_;  // what each loop plays, for its level
};

}  // namespace hr
