/*
 * Plays haptic patterns as rumble on the first game controller that SDL manages to open. The
 * constructor subscribes to Haptics, and a pattern that arrives goes to play, which asks connect
 * for a controller before it rumbles. A pad plugged in or swapped during the game is therefore
 * picked up at the next pattern.
 */
#include "platform/backend/audio/RumbleDevice.h"

#include <SDL.h>

namespace hr {

struct RumbleDevice::Device {
    bool initialised = false;
    SDL_GameController* controller = nullptr;
};

RumbleDevice::RumbleDevice(Haptics& haptics) : haptics_(haptics), device_(std::make_unique<Device>()) {
    device_->initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    listener_ = haptics_.addListener([this](HapticPattern p) { play(p); });
}

RumbleDevice::~RumbleDevice() {
    // The listener captures this, so it goes first. The controller is closed while its subsystem
    // is still up.
    haptics_.removeListener(listener_);
    if (device_->controller) SDL_GameControllerClose(device_->controller);
    if (device_->initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool RumbleDevice::connect() {
    SDL_GameController*& controller = device_->controller;
    if (!device_->initialised) return false;
    if (controller && SDL_GameControllerGetAttached(controller)) return true;
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    return controller != nullptr;
}

void RumbleDevice::play(HapticPattern pattern) {
    if (muted_ || !connect()) return;
    Rumble r = rumbleFor(pattern);
    SDL_GameControllerRumble(device_->controller, r.low, r.high, r.milliseconds);
}

}  // namespace hr
