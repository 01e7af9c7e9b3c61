/*
 * Passes each haptic pattern that Haptics reports to the browser's vibration call as a list of
 * millisecond steps, unless it is muted or the browser has no such call.
 */
#include <emscripten.h>

#include "platform/backend/audio/RumbleDevice.h"

// clang-format off
EM_JS(int, hr_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
// HEAP32 is indexed in 4-byte ints, so the byte address is shifted right by 2: address 4096
// becomes index 1024.
EM_JS(void, hr_vibrate, (const int* steps, int count), {
    navigator.vibrate(Array.from(HEAP32.subarray(steps >> 2, (steps >> 2) + count)));
});
// clang-format on

namespace hr {

// The phone keeps nothing between patterns.
struct RumbleDevice::Device {};

RumbleDevice::RumbleDevice(Haptics& haptics) : haptics_(haptics) {
    listener_ = haptics_.addListener([this](HapticPattern p) { play(p); });
}

RumbleDevice::~RumbleDevice() { haptics_.removeListener(listener_); }

bool RumbleDevice::connect() { return hr_can_vibrate() != 0; }

void RumbleDevice::play(HapticPattern pattern) {
    if (muted_ || !connect()) return;
    std::vector<int> steps = vibrationFor(pattern);
    hr_vibrate(steps.data(), static_cast<int>(steps.size()));
}

}  // namespace hr
