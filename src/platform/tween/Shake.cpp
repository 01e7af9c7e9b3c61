/*
 * Works out a shake's offset from its seed and the time alone. shakeOffset finds the segment t
 * falls in, builds the waypoints at both its ends and blends linearly between them. The random
 * numbers are hashes, not a stream, so times can be asked for in any order.
 */
#include "platform/tween/Shake.h"

#include <algorithm>

namespace hr {

namespace {

// A number in [0, 1) that depends only on the seed, the waypoint and which draw it is.
float draw(uint32_t seed, uint32_t waypoint, uint32_t which) {
    // Four numbers per waypoint: frameOf takes 0 and 1 of waypoint 0, waypoint() takes 2 and 3 of
    // its own.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(waypoint) * 4 + which);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

struct Frame {
    Vec3 line, side1, side2;  // the shake's main line and two directions across it
};

Frame frameOf(uint32_t seed) {
    float z = draw(seed, 0, 0) * 2 - 1;
    float phi = draw(seed, 0, 1) * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 line{r * std::cos(phi), r * std::sin(phi), z};
    // Picks an axis well away from the line, or the cross product could vanish.
    Vec3 other = std::fabs(line.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 side1 = cross(line, other).normalized();
    return {line, side1, cross(line, side1)};
}

Vec3 waypoint(const Frame& f, uint32_t seed, int i, int segments, float randomnessRadians) {
    if (i <= 0 || i >= segments) return {};
    float turn = randomnessRadians * draw(seed, i, 2);
    float around = 2 * kPi * draw(seed, i, 3);
    Vec3 across = f.side1 * std::cos(around) + f.side2 * std::sin(around);
    Vec3 dir = f.line * std::cos(turn) + across * std::sin(turn);
    return i % 2 ? dir : -dir;
}

}  // namespace

Vec3 shakeOffset(uint32_t seed, int segments, float randomnessDegrees, float t) {
    if (segments < 2 || t <= 0 || t >= 1) return {};
    Frame f = frameOf(seed);
    float randomness = std::clamp(randomnessDegrees, 0.0f, 180.0f) * kDegToRad;
    float pos = t * static_cast<float>(segments);
    // With 4 segments, t = 0.3 gives pos 1.2: a fifth of the way from waypoint 1 to 2. The min
    // covers a t just below 1 whose pos rounds up to segments.
    int i = std::min(static_cast<int>(pos), segments - 1);
    float s = pos - static_cast<float>(i);
    return lerp(waypoint(f, seed, i, segments, randomness), waypoint(f, seed, i + 1, segments, randomness), s);
}

}  // namespace hr
