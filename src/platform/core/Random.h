// A seedable random generator: the game's draws, the agents' wandering and the tween registry's
// shakes each have one. The mapping to ranges is our own, so the same seed gives the same
// numbers with every compiler and standard library.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hr {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t nextU32();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int32_t range(int32_t minInclusive, int32_t maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();

private:
    uint64_t state_[2] = {};
};

}  // namespace hr
