// How each haptic pattern feels on a controller and on a phone; both builds have both, so the
// tables are checked on the desktop.
#include "platform/backend/audio/RumbleDevice.h"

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

}  // namespace hr
