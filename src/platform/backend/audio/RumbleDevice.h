// Sends haptic patterns to what can feel them: a connected game controller's rumble on the
// desktop (RumbleDevice.cpp), the phone's vibration in the browser (web/WebRumbleDevice.cpp);
// the build picks one. Without either the patterns go nowhere; Haptics still records them for
// every other listener.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace hr {

// A controller's feel of a pattern: motor strengths (0..65535) and how long they run.
struct Rumble {
    uint16_t low, high;
    uint32_t milliseconds;
};
Rumble rumbleFor(HapticPattern pattern);

// A phone's feel of a pattern: alternating on and off times in milliseconds, starting with on.
std::vector<int> vibrationFor(HapticPattern pattern);

class RumbleDevice {
public:
    explicit RumbleDevice(Haptics& haptics);
    ~RumbleDevice();
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Whether there is something to feel the patterns: on the desktop, the first attached
    // controller is found when the one in hand is gone.
    bool connect();

private:
    struct Device;  // what the implementation keeps (the controller in hand)

    void play(HapticPattern pattern);

    Haptics& haptics_;
    std::unique_ptr<Device> device_;
    int listener_ = 0;
    bool muted_ = false;
};

}  // namespace hr
