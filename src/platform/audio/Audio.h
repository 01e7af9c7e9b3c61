// Device-free records of sound and haptics. The game asks; a backend (speakers, rumble) and
// the headless trace listen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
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

class Audio {
public:
    using Listener = std::function<void(std::string_view clip, std::string_view source)>;
    void play(std::string_view clip, std::string_view source) {
        if (!enabled_) return;
        for (auto& l : listeners_) l(clip, source);
    }
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
    std::vector<Listener> listeners_;
};

class Haptics {
public:
    using Listener = std::function<void(HapticPattern)>;
    void play(HapticPattern p) {
        if (!enabled_) return;
        for (auto& l : listeners_) l(p);
    }
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
    std::vector<Listener> listeners_;
};

}  // namespace hr
