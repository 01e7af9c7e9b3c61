// Laps of scripted play for the kill test, which needs writes at every stored key: on
// the level's main menu, open the shop and buy a step of one upgrade (when the gems allow), then
// play: cut and deliver hay, sell the coins, then win (even laps) or lose (odd laps) and go on
// to the next level or retry. The same actions work on every level.
#pragma once

#include <vector>

#include "app/Script.h"

namespace hr {

inline constexpr double kLapSeconds = 34;

// Every lap that begins within `seconds` of game time, back to back.
std::vector<ScriptAction> playLaps(double seconds);

}  // namespace hr
