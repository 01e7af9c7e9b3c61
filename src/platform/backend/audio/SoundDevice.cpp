/*
 * Opens an SDL audio device that pulls mono float samples from a Mixer, while a MixerFeed ties
 * Audio to that mixer. If the subsystem or the device fails to start, the mixer and feed stay
 * null: the counts and the rate answer 0, and setMuted only keeps its flag.
 */
#include "platform/backend/audio/SoundDevice.h"

#include <SDL.h>

#include <cstdint>
#include <span>

#include "platform/audio/Clips.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace hr {

namespace {
// 512 frames at 48 kHz is under 11 ms, so a pause is heard within a 60 Hz frame.
constexpr int kBufferFrames = 512;
}  // namespace

struct SoundDevice::Device {
    uint32_t id = 0;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<MixerFeed> feed;

    // SDL calls this from its audio thread. The length comes in bytes: 512 mono floats are 2048
    // bytes, and the division gives the span its 512 entries.
    static void fill(void* self, uint8_t* stream, int bytes) {
        auto* device = static_cast<Device*>(self);
        device->mixer->render(std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
    }
};

SoundDevice::SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir)
    : device_(std::make_unique<Device>()) {
    Device& d = *device_;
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
    want.callback = &Device::fill;
    want.userdata = &d;
    // Only the rate may differ from the request; SDL converts the rest, so fill can count on mono
    // floats. The device opens paused, so fill does not run before the mixer exists.
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (d.id == 0) {
        log.write(std::string("sound: the sound device did not open (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    d.mixer = std::make_unique<Mixer>(have.freq);
    for (const std::string& problem : d.mixer->loadClips(soundsDir))
        log.write("sound: " + problem + "; build the hr_sounds target to make it");
    d.feed = std::make_unique<MixerFeed>(audio, *d.mixer);
    // Audio may already be paused by now, so the mixer is told directly and starts in the same
    // state.
    if (audio.paused()) d.mixer->onEvent({AudioEvent::PauseAll, {}, {}, 0});
    SDL_PauseAudioDevice(d.id, 0);
}

SoundDevice::~SoundDevice() {
    // With id 0 the constructor has left no subsystem to quit.
    if (device_->id == 0) return;
    device_->feed.reset();
    // Closing ends the callbacks, which must happen before device_ frees the mixer that fill
    // reads.
    SDL_CloseAudioDevice(device_->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::hasDevice() const { return device_->id != 0; }

int SoundDevice::rate() const { return device_->mixer ? device_->mixer->rate() : 0; }

void SoundDevice::setMuted(bool muted) {
    muted_ = muted;
    if (device_->mixer) device_->mixer->setMuted(muted);
}

int SoundDevice::playingChannels() const { return device_->mixer ? device_->mixer->voices() : 0; }

int SoundDevice::pausedChannels() const { return device_->mixer ? device_->mixer->pausedVoices() : 0; }

}  // namespace hr
