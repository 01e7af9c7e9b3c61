#include "platform/backend/audio/SoundDevice.h"

#include <SDL.h>

#include <span>

#include "platform/audio/Clips.h"
#include "platform/core/Log.h"

namespace hr {

namespace {
// 512 frames at 48 kHz is under 11 ms, so a pause is heard within a 60 Hz frame.
constexpr int kBufferFrames = 512;
}  // namespace

SoundDevice::SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("sound: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    // Mono floats at whatever rate the device runs at: SDL spreads the one channel over the
    // speakers, and the mixer converts the clips' rate only where the device's differs.
    SDL_AudioSpec want{}, have{};
    want.freq = kClipSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SoundDevice::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        log.write(std::string("sound: the sound device did not open (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_ = std::make_unique<Mixer>(have.freq);
    for (const std::string& problem : mixer_->loadClips(soundsDir))
        log.write("sound: " + problem + "; build the hr_sounds target to make it");
    feed_ = std::make_unique<MixerFeed>(audio, *mixer_);
    if (audio.paused()) mixer_->onEvent({AudioEvent::PauseAll, {}, {}, 0});
    SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    if (device_ == 0) return;
    feed_.reset();
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::fill(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SoundDevice*>(self);
    device->mixer_->render(std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

void SoundDevice::setMuted(bool muted) {
    muted_ = muted;
    if (mixer_) mixer_->setMuted(muted);
}

int SoundDevice::playingChannels() const { return mixer_ ? mixer_->voices() : 0; }

int SoundDevice::pausedChannels() const { return mixer_ ? mixer_->pausedVoices() : 0; }

}  // namespace hr
