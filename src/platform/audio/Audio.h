// Device-free records of sound and haptics. The game asks; a backend (speakers, rumble) and
// the headless trace listen.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Listeners.h"
#include "platform/core/Random.h"

namespace hr {

enum class HapticPattern { SoftImpact, RigidImpact, MediumImpact, HeavyImpact, Success, Failure };

inline const char* hapticName(HapticPattern p) {
    switch (p) {
        case HapticPattern::SoftImpact: return "soft";
        case HapticPattern::RigidImpact: return "rigid";
        case HapticPattern::MediumImpact: return "medium";
        case HapticPattern::HeavyImpact: return "heavy";
        case HapticPattern::Success: return "success";
        case HapticPattern::Failure: return "failure";
    }
    return "?";
}

// One play of a clip, as the trace records it and every mixer plays it.
struct SoundPlay {
    std::string_view clip;
    std::string_view source;  // the object it sounds from
    float pitch = 1;          // playback speed: 1 as made, 2 an octave up (and half as long)
    float gainDb = 0;         // on top of the clip's level in the mix
    float delay = 0;          // seconds from now
};

// Beside one-shots (play), the records a device needs to follow looping sources and focus.
struct AudioEvent {
    enum Kind { LoopStart, LoopStop, LoopGain, PauseAll, ResumeAll };
    Kind kind;
    std::string_view clip;    // LoopStart only
    std::string_view source;  // loops: the source's object name
    uint64_t sourceId = 0;    // loops: tells apart sources on objects of the same name
    float gainDb = 0;         // LoopStart, LoopGain: on top of the clip's level in the mix
};

class Audio {
public:
    using Listener = Listeners<const SoundPlay&>::Listener;
    using EventListener = Listeners<const AudioEvent&>::Listener;

    void play(std::string_view clip, std::string_view source) { play(SoundPlay{clip, source}); }
    // A clip with a pitch spread (Clips.h) is pitched at random from the stream of sounds,
    // which no other part of the game draws from.
    void play(SoundPlay sound);
    // Returns an id for removeListener, which takes either kind of listener.
    int addListener(Listener l) { return listeners_.add(std::move(l)); }
    void removeListener(int id) {
        listeners_.remove(id);
        eventListeners_.remove(id);
    }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void reseed(uint64_t seed) { random_.reseed(seed); }

    // A fresh id for a looping source, unique in the process.
    static uint64_t newSourceId();
    // A looping source sounds from startLoop until stopLoop with the same id.
    void startLoop(std::string_view clip, std::string_view source, uint64_t sourceId, float gainDb = 0) {
        if (enabled_) send({AudioEvent::LoopStart, clip, source, sourceId, gainDb});
    }
    // A running loop glides to a new level (a fire coming nearer).
    void setLoopGain(std::string_view source, uint64_t sourceId, float gainDb) {
        send({AudioEvent::LoopGain, {}, source, sourceId, gainDb});
    }
    // Sent even while disabled, so that a loop started before never keeps sounding.
    void stopLoop(std::string_view source, uint64_t sourceId) { send({AudioEvent::LoopStop, {}, source, sourceId}); }
    // Focus loss: everything that sounds stops at once and carries on at resumeAll.
    void pauseAll() {
        if (paused_) return;
        paused_ = true;
        send({AudioEvent::PauseAll, {}, {}, 0});
    }
    void resumeAll() {
        if (!paused_) return;
        paused_ = false;
        send({AudioEvent::ResumeAll, {}, {}, 0});
    }
    bool paused() const { return paused_; }
    int addEventListener(EventListener l) { return eventListeners_.add(std::move(l)); }

private:
    void send(const AudioEvent& e) { eventListeners_.call(e); }

    bool enabled_ = true;
    bool paused_ = false;
    Random random_;
    Listeners<const SoundPlay&> listeners_;
    Listeners<const AudioEvent&> eventListeners_;
};

class Haptics {
public:
    using Listener = Listeners<HapticPattern>::Listener;
    // A soft pulse fewer than kSoftGapFrames after another pulse is dropped: two callers
    // meeting (a piece unloaded as a coin is counted) would buzz instead of tap.
    static constexpr uint64_t kSoftGapFrames = 4;
    void play(HapticPattern p) {
        if (!enabled_) return;
        if (frame_) {
            if (p == HapticPattern::SoftImpact && last_ && *frame_ < *last_ + kSoftGapFrames) return;
            last_ = *frame_;
        }
        listeners_.call(p);
    }
    // The frame counter the pulses are spaced by; kept by pointer, it must outlive this.
    void followFrames(const uint64_t* frame) { frame_ = frame; }
    // Returns an id for removeListener.
    int addListener(Listener l) { return listeners_.add(std::move(l)); }
    void removeListener(int id) { listeners_.remove(id); }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
    const uint64_t* frame_ = nullptr;
    std::optional<uint64_t> last_;
    Listeners<HapticPattern> listeners_;
};

}  // namespace hr
