// RumbleDevice in the browser: haptic patterns as the phone's vibration (navigator.vibrate),
// where the browser has it; elsewhere they go nowhere. Haptics still records every pattern.
#pragma once

#include <vector>

#include "platform/audio/Audio.h"

namespace hr {

// Alternating on and off times in milliseconds, starting with on.
std::vector<int> vibrationFor(HapticPattern pattern);

class RumbleDevice {
public:
    explicit RumbleDevice(Haptics& haptics);
    ~RumbleDevice();
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Whether the browser can vibrate at all.
    bool connect();

private:
    Haptics& haptics_;
    int listener_ = 0;
    bool muted_ = false;
};

}  // namespace hr
