// The device side of sound and haptics in one piece for the app: the sound device, controller
// rumble and the player's switches for both, remembered in settings.db. Make it after the
// engine and drop it before. Focus loss goes through Audio::pauseAll / resumeAll.
#pragma once

#include <filesystem>

#include "platform/backend/audio/RumbleDevice.h"
#include "platform/backend/audio/SoundDevice.h"
#include "platform/backend/audio/SoundSettings.h"

namespace hr {

class AudioBackend {
public:
    // soundsDir holds the clips (the build makes them); settingsDir gets settings.db, or with an
    // empty path the switches live in memory only.
    AudioBackend(Audio& audio, Haptics& haptics, Log& log, const std::filesystem::path& soundsDir,
                 const std::filesystem::path& settingsDir);

    bool soundOn() const { return settings_.soundOn(); }
    void setSoundOn(bool on);
    bool vibrationOn() const { return settings_.vibrationOn(); }
    void setVibrationOn(bool on);

    SoundDevice& sound() { return sound_; }
    RumbleDevice& rumble() { return rumble_; }

private:
    SoundSettings settings_;
    SoundDevice sound_;
    RumbleDevice rumble_;
};

}  // namespace hr
