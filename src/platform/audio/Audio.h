// Device-free records of sound and haptics. The game asks; a backend (speakers, rumble) and
// the headless trace listen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Beside one-shots (play), the records a device needs to follow looping sources and focus.
struct AudioEvent {
    enum Kind { LoopStart, LoopStop, PauseAll, ResumeAll };
    Kind kind;
    std::string_view clip;    // LoopStart only
    std::string_view source;  // loops: the source's object name
    uint64_t sourceId = 0;    // loops: tells apart sources on objects of the same name
};

class Audio {
public:
    using Listener = std::function<void(std::string_view clip, std::string_view source)>;
    using EventListener = std::function<void(const AudioEvent&)>;

    void play(std::string_view clip, std::string_view source) {
        if (!enabled_) return;
        for (auto& [id, l] : listeners_) l(clip, source);
    }
    // Returns an id for removeListener.
    int addListener(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
        std::erase_if(eventListeners_, [id](auto& p) { return p.first == id; });
    }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // A looping source sounds from startLoop until stopLoop with the same id.
    void startLoop(std::string_view clip, std::string_view source, uint64_t sourceId) {
        if (enabled_) send({AudioEvent::LoopStart, clip, source, sourceId});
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
    int addEventListener(EventListener l) {
        eventListeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }

private:
    void send(const AudioEvent& e) {
        for (auto& [id, l] : eventListeners_) l(e);
    }

    bool enabled_ = true;
    bool paused_ = false;
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, EventListener>> eventListeners_;
};

class Haptics {
public:
    using Listener = std::function<void(HapticPattern)>;
    void play(HapticPattern p) {
        if (!enabled_) return;
        for (auto& [id, l] : listeners_) l(p);
    }
    // Returns an id for removeListener.
    int addListener(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
    }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace hr
