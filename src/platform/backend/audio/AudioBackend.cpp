/*
 * Keeps the stored switches and the devices in step: construction applies the loaded values as
 * inverted mute flags, and a setter updates the setting, then mutes or unmutes its device.
 */
#include "platform/backend/audio/AudioBackend.h"

namespace hr {

AudioBackend::AudioBackend(Audio& audio, Haptics& haptics, Log& log, const std::filesystem::path& soundsDir,
                           const std::filesystem::path& settingsDir)
    : settings_(settingsDir, log), sound_(audio, log, soundsDir), rumble_(haptics) {
    sound_.setMuted(!settings_.soundOn());
    rumble_.setMuted(!settings_.vibrationOn());
}

void AudioBackend::setSoundOn(bool on) {
    settings_.setSoundOn(on);
    sound_.setMuted(!on);
}

void AudioBackend::setVibrationOn(bool on) {
    settings_.setVibrationOn(on);
    rumble_.setMuted(!on);
}

}  // namespace hr
