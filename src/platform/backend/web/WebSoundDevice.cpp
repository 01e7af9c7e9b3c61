#include <emscripten.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/audio/Clips.h"
#include "platform/backend/audio/SoundDevice.h"
#include "platform/core/Log.h"

// The page side lives in Module.hrSound: the context, a master gain for muting, the decoded
// clips and the looping sources by id. Making the context is one of the slowest calls of the
// start, and no sound can start before the player touches the page: it is made just after the
// first frame, and the clips are decoded then. Until then play, pause and mute are remembered.
// clang-format off
EM_JS(int, hr_sound_open, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    const s = Module.hrSound = {ctx: null, master: null, clips: {}, undecoded: [], loops: new Map(), shots: 0,
                                paused: false, muted: false};
    s.running = () => s.ctx !== null && s.ctx.state === 'running';
    s.startLoop = (id, clip, gain) => {
        const node = s.ctx.createBufferSource(), level = s.ctx.createGain();
        node.buffer = s.clips[clip];
        node.loop = true;
        level.gain.value = gain;
        node.connect(level).connect(s.master);
        node.start();
        s.loops.set(id, {clip, node, level, gain});
    };
    s.decode = (clip, bytes) => s.ctx.decodeAudioData(bytes).then(buffer => {
        s.clips[clip] = buffer;
        // Loops asked for before their clip was ready start now.
        s.loops.forEach((loop, id) => { if (loop.clip === clip && !loop.node) s.startLoop(id, clip, loop.gain); });
    }, () => console.warn('sound: cannot decode ' + clip));
    const open = () => {
        s.ctx = new Context();
        s.master = s.ctx.createGain();
        s.master.gain.value = s.muted ? 0 : 1;
        // The page's stand-in for the mixer's limiter: fast, hard, just under full scale.
        const limiter = s.ctx.createDynamicsCompressor();
        limiter.threshold.value = -3;
        limiter.knee.value = 0;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.12;
        s.master.connect(limiter);
        limiter.connect(s.ctx.destination);
        if (s.paused) s.ctx.suspend();
        s.undecoded.forEach(u => s.decode(u.clip, u.bytes));
        s.undecoded = null;
    };
    requestAnimationFrame(() => setTimeout(open, 0));
    // A tap or a key is the only moment a browser lets sound start.
    const unlock = () => { if (s.ctx && !s.paused && s.ctx.state !== 'running') s.ctx.resume(); };
    for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, unlock, true);
    return 1;
});

// Returns 1 once the file's bytes are read; a decoding failure comes later and shows only as a
// console warning. decodeAudioData takes over the ArrayBuffer it is given, so the exact span of
// the view is copied out first.
EM_JS(int, hr_sound_load, (const char* name, const char* path), {
    const s = Module.hrSound, clip = UTF8ToString(name);
    let bytes;
    try { bytes = FS.readFile(UTF8ToString(path)); } catch (e) { return 0; }
    bytes = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
    if (s.ctx) s.decode(clip, bytes); else s.undecoded.push({clip, bytes});
    return 1;
});

EM_JS(void, hr_sound_play, (const char* name, double gain, double pitch, double delay), {
    const s = Module.hrSound, buffer = s.clips[UTF8ToString(name)];
    if (!buffer || !s.running()) return;
    const node = s.ctx.createBufferSource(), level = s.ctx.createGain();
    node.buffer = buffer;
    node.playbackRate.value = pitch;
    level.gain.value = gain;
    node.connect(level).connect(s.master);
    node.onended = () => { s.shots--; };
    s.shots++;
    node.start(s.ctx.currentTime + delay);
});

EM_JS(void, hr_sound_loop, (double id, const char* name, double gain), {
    const s = Module.hrSound, clip = UTF8ToString(name);
    const old = s.loops.get(id);
    if (old && old.node) old.node.stop();
    if (s.clips[clip]) s.startLoop(id, clip, gain); else s.loops.set(id, {clip, node: null, gain});
});

EM_JS(void, hr_sound_loop_gain, (double id, double gain), {
    const s = Module.hrSound, loop = s.loops.get(id);
    if (!loop) return;
    loop.gain = gain;
    if (loop.level) loop.level.gain.setTargetAtTime(gain, s.ctx.currentTime, 0.08);
});

// Deleting the entry also cancels a loop still waiting for its clip, so decode() will not start it
// later.
EM_JS(void, hr_sound_stop, (double id), {
    const s = Module.hrSound, loop = s.loops.get(id);
    if (loop && loop.node) loop.node.stop();
    s.loops.delete(id);
});

// The flag is set even without a context: open() suspends a new one when it is set, and unlock()
// leaves a paused one alone.
EM_JS(void, hr_sound_pause, (int paused), {
    const s = Module.hrSound;
    s.paused = !!paused;
    if (!s.ctx) return;
    if (paused) s.ctx.suspend(); else s.ctx.resume();
});

EM_JS(void, hr_sound_mute, (int muted), {
    const s = Module.hrSound;
    s.muted = !!muted;
    if (s.master) s.master.gain.value = muted ? 0 : 1;
});

// Suspension stops everything together, so paused is all or nothing: two shots and one loop give 3
// sounding, with 0 paused while running and 3 otherwise.
EM_JS(int, hr_sound_count, (int pausedOnly), {
    const s = Module.hrSound;
    const sounding = s.shots + s.loops.size;
    if (pausedOnly) return s.running() ? 0 : sounding;
    return sounding;
});
// clang-format on

namespace hr {

// The page keeps the clips and plays them; here, what each loop plays, for its level.
struct SoundDevice::Device {
    explicit Device(Audio& a) : audio(a) {}
    Audio& audio;
    int playListener = 0, eventListener = 0;
    bool open = false;
    std::map<uint64_t, const ClipInfo*> loopClips;

    void onEvent(const AudioEvent& e);
};

SoundDevice::SoundDevice(Audio& audio, Log& log, const std::filesystem::path& soundsDir)
    : device_(std::make_unique<Device>(audio)) {
    Device& d = *device_;
    d.open = hr_sound_open() != 0;
    if (!d.open) {
        log.write("sound: this browser has no Web Audio; playing silently");
    } else {
        for (const ClipInfo& c : clips()) {
            std::filesystem::path file = soundsDir / (std::string(c.name) + ".wav");
            if (!hr_sound_load(std::string(c.name).c_str(), file.c_str()))
                log.write("sound: cannot load " + file.string() + "; build the hr_sounds target to make it");
        }
    }
    // The same levels as the mixer's: each clip's kind and own level, and the play's.
    d.playListener = audio.addListener([this](const SoundPlay& p) {
        Device& dev = *device_;
        const ClipInfo* c = findClip(p.clip);
        // One engine at a time: over its own loop an engine clip does not start again.
        if (c && c->kind == SoundKind::Engine)
            for (const auto& [id, loop] : dev.loopClips)
                if (loop == c) return;
        if (dev.open && c && !muted_ && !dev.audio.paused())
            hr_sound_play(std::string(p.clip).c_str(), mixGain(*c) * dbToGain(p.gainDb), p.pitch, p.delay);
    });
    d.eventListener = audio.addEventListener([dev = &d](const AudioEvent& e) { dev->onEvent(e); });
}

SoundDevice::~SoundDevice() {
    device_->audio.removeListener(device_->playListener);
    device_->audio.removeListener(device_->eventListener);
}

bool SoundDevice::hasDevice() const { return device_->open; }

int SoundDevice::rate() const { return 0; }

void SoundDevice::setMuted(bool muted) {
    muted_ = muted;
    if (device_->open) hr_sound_mute(muted);
}

void SoundDevice::Device::onEvent(const AudioEvent& e) {
    if (!open) return;
    switch (e.kind) {
        case AudioEvent::LoopStart:
            loopClips[e.sourceId] = findClip(e.clip);
            if (const ClipInfo* c = loopClips[e.sourceId])
                hr_sound_loop(static_cast<double>(e.sourceId), std::string(e.clip).c_str(),
                              mixGain(*c) * dbToGain(e.gainDb));
            break;
        case AudioEvent::LoopGain:
            if (auto it = loopClips.find(e.sourceId); it != loopClips.end() && it->second)
                hr_sound_loop_gain(static_cast<double>(e.sourceId), mixGain(*it->second) * dbToGain(e.gainDb));
            break;
        case AudioEvent::LoopStop:
            hr_sound_stop(static_cast<double>(e.sourceId));
            loopClips.erase(e.sourceId);
            break;
        case AudioEvent::PauseAll: hr_sound_pause(1); break;
        case AudioEvent::ResumeAll: hr_sound_pause(0); break;
    }
}

int SoundDevice::playingChannels() const { return device_->open ? hr_sound_count(0) : 0; }
int SoundDevice::pausedChannels() const { return device_->open ? hr_sound_count(1) : 0; }

}  // namespace hr
