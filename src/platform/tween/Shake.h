// Shake paths as functions of time. A shake leaves the rest position, passes through
// `segments - 1` waypoints at even times and comes back to rest; each waypoint lies on the
// opposite side of the one before, turned off that line by up to `randomnessDegrees`.
// Nothing is kept between frames, so a shake looks the same however finely it is stepped.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hr {

// Offset of unit strength at time t in 0..1 of the shake; zero at 0 and at 1.
Vec3 shakeOffset(uint32_t seed, int segments, float randomnessDegrees, float t);

}  // namespace hr
