/*
 * Turns haptic patterns heard from Haptics into rumbles of a game controller. The constructor
 * subscribes play(), which drops the pattern while muted, asks connect() for a live controller and
 * sends the strengths and length from rumbleFor(). Since connect() runs for each pattern that is
 * not muted, a controller plugged in later is found without watching for device events.
 */
#include "platform/backend/audio/RumbleDevice.h"

#include <SDL.h>

namespace hr {

Rumble rumbleFor(HapticPattern pattern) {
    // Impacts are short taps that grow in strength; outcomes are longer, and a failure leans on
    // the heavy low motor while a success rides the light high one.
    switch (pattern) {
        case HapticPattern::SoftImpact: return {0x1800, 0x2800, 35};
        case HapticPattern::RigidImpact: return {0x0000, 0x8000, 25};
        case HapticPattern::MediumImpact: return {0x5000, 0x5000, 60};
        case HapticPattern::HeavyImpact: return {0xFFFF, 0xB000, 110};
        case HapticPattern::Success: return {0x3000, 0xC000, 180};
        case HapticPattern::Failure: return {0xD000, 0x2000, 320};
    }
    return {0, 0, 0};
}

RumbleDevice::RumbleDevice(Haptics& haptics) : haptics_(haptics) {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    listener_ = haptics_.addListener([this](HapticPattern p) { play(p); });
}

RumbleDevice::~RumbleDevice() {
    haptics_.removeListener(listener_);
    if (controller_) SDL_GameControllerClose(controller_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool RumbleDevice::connect() {
    if (!initialised_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    // An unplugged controller still leaves an open handle, which must be closed before the pointer
    // is reused for the scan.
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return controller_ != nullptr;
}

void RumbleDevice::play(HapticPattern pattern) {
    if (muted_ || !connect()) return;
    Rumble r = rumbleFor(pattern);
    SDL_GameControllerRumble(controller_, r.low, r.high, r.milliseconds);
}

}  // namespace hr
