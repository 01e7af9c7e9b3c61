#include "platform/backend/audio/SoundDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/audio/Clips.h"
#include "platform/core/Log.h"

namespace hr {

namespace {
// The clips' own rate and single channel: loading them converts nothing, and a converted clip
// would keep a buffer several times its size (6.6 MB for the set, against 0.4 MB as made).
constexpr int kRate = kClipSampleRate;
constexpr int kOutputChannels = 1;
// 256 frames at 22.05 kHz is under 12 ms, so a pause is heard within a 60 Hz frame.
constexpr int kBufferFrames = 256;
constexpr int kChannels = 24;
}  // namespace

struct SoundDevice::Device {
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    std::map<uint64_t, int> loops;  // source id -> mixer channel

    Mix_Chunk* chunk(std::string_view clip) const {
        auto it = chunks.find(clip);
        return it == chunks.end() ? nullptr : it->second;
    }
};

SoundDevice::SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir)
    : audio_(audio), device_(std::make_unique<Device>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("sound: no sound device (") + SDL_GetError() + "); playing silently");
    } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        log.write(std::string("sound: the sound device did not open (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Mix_AllocateChannels(kChannels);
        for (const ClipInfo& c : clips()) {
            std::filesystem::path file = soundsDir / (std::string(c.name) + ".wav");
            Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk)
                log.write("sound: cannot load " + file.string() + " (" + Mix_GetError() +
                          "); build the hr_sounds target to make it");
            device_->chunks.emplace(std::string(c.name), chunk);
        }
    }
    playListener_ = audio_.addListener([this](std::string_view clip, std::string_view) { playOnce(clip); });
    eventListener_ = audio_.addEventListener([this](const AudioEvent& e) { onEvent(e); });
}

SoundDevice::~SoundDevice() {
    audio_.removeListener(playListener_);
    audio_.removeListener(eventListener_);
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : device_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::setMuted(bool muted) {
    muted_ = muted;
    if (open_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void SoundDevice::playOnce(std::string_view clip) {
    if (!open_ || muted_ || audio_.paused()) return;
    if (Mix_Chunk* c = device_->chunk(clip)) Mix_PlayChannel(-1, c, 0);
}

void SoundDevice::onEvent(const AudioEvent& e) {
    if (!open_) return;
    std::map<uint64_t, int>& loops = device_->loops;
    switch (e.kind) {
        case AudioEvent::LoopStart: {
            if (auto it = loops.find(e.sourceId); it != loops.end()) Mix_HaltChannel(it->second);
            loops.erase(e.sourceId);
            Mix_Chunk* c = device_->chunk(e.clip);
            int channel = c ? Mix_PlayChannel(-1, c, -1) : -1;
            if (channel < 0) return;
            loops[e.sourceId] = channel;
            if (audio_.paused()) Mix_Pause(channel);
            break;
        }
        case AudioEvent::LoopStop:
            if (auto it = loops.find(e.sourceId); it != loops.end()) {
                Mix_HaltChannel(it->second);
                loops.erase(it);
            }
            break;
        case AudioEvent::PauseAll: Mix_Pause(-1); break;
        case AudioEvent::ResumeAll: Mix_Resume(-1); break;
    }
}

int SoundDevice::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

int SoundDevice::pausedChannels() const { return open_ ? Mix_Paused(-1) : 0; }

}  // namespace hr
