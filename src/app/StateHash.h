// A fingerprint of a running game: the same seed and script give the same hash on every run,
// and any difference in play (a position, a field, a stored value) changes it.
#pragma once

#include <cstdint>
#include <string>

namespace hr {

class Engine;

// Time, the random generator, every live object of the scene (name, tag, activity, placement,
// components with their enabled switch and scene-set fields), the tweens and timed sequences
// running, the stored values and the static flags.
uint64_t stateHash(Engine& engine);
// As 16 hex digits.
std::string stateHashText(Engine& engine);

}  // namespace hr
