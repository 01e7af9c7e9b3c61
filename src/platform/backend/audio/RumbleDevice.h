// Sends haptic patterns to a connected game controller's rumble. Without a controller the
// patterns go nowhere; Haptics still records them for every other listener.
#pragma once

#include <cstdint>

#include "platform/audio/Audio.h"

struct _SDL_GameController;

namespace hr {

// Motor strengths (0..65535) and how long they run.
struct Rumble {
    uint16_t low, high;
    uint32_t milliseconds;
};
Rumble rumbleFor(HapticPattern pattern);

class RumbleDevice {
public:
    explicit RumbleDevice(Haptics& haptics);
    ~RumbleDevice();
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Finds the first attached controller if the one in hand is gone; true if there is one.
    bool connect();

private:
    void play(HapticPattern pattern);

    Haptics& haptics_;
    int listener_ = 0;
    bool initialised_ = false;
    bool muted_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace hr
