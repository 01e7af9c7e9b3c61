/*
 * Expands one seed into two state words and derives integers, floats and points from nextU32, so
 * an added or removed draw shifts the results that follow.
 */
#include "platform/core/Random.h"

namespace hr {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    state_[0] = splitmix(seed);
    state_[1] = splitmix(seed);
}

uint32_t Random::nextU32() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int32_t Random::range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    // Scales by fixed point instead of a remainder: for range(0, 6) a draw of 0x80000000 gives
    // (2^31 * 6) >> 32 = 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int32_t>(lo + static_cast<int64_t>((static_cast<uint64_t>(nextU32()) * span) >> 32));
}

float Random::range(float lo, float hi) {
    float t = static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.lengthSquared() <= 1.0f) return p;
    }
}

}  // namespace hr
