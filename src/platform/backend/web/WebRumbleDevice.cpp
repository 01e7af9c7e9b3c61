#include "platform/backend/web/WebRumbleDevice.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, hr_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, hr_vibrate, (const int* steps, int count), {
    navigator.vibrate(Array.from(HEAP32.subarray(steps >> 2, (steps >> 2) + count)));
});
// clang-format on

namespace hr {

std::vector<int> vibrationFor(HapticPattern pattern) {
    // Impacts are single taps that grow with their strength; outcomes are short rhythms, a
    // success quick and rising, a failure long and heavy.
    switch (pattern) {
        case HapticPattern::SoftImpact: return {15};
        case HapticPattern::RigidImpact: return {10};
        case HapticPattern::MediumImpact: return {30};
        case HapticPattern::HeavyImpact: return {60};
        case HapticPattern::Success: return {30, 60, 30, 60, 80};
        case HapticPattern::Failure: return {200, 100, 300};
    }
    return {};
}

RumbleDevice::RumbleDevice(Haptics& haptics) : haptics_(haptics) {
    listener_ = haptics_.addListener([this](HapticPattern p) {
        if (muted_ || !connect()) return;
        std::vector<int> steps = vibrationFor(p);
        hr_vibrate(steps.data(), static_cast<int>(steps.size()));
    });
}

RumbleDevice::~RumbleDevice() { haptics_.removeListener(listener_); }

bool RumbleDevice::connect() { return hr_can_vibrate() != 0; }

}  // namespace hr
