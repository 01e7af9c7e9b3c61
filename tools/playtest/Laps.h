// Laps of scripted play for the kill test and the soak, until the game has an autoplayer: from
// the level's main menu, cut and deliver hay, sell the coins, then win (even laps) or lose (odd
// laps) and go on to the next level or retry. The same actions work on every level.
#pragma once

#include <vector>

#include "app/Script.h"
#include "platform/store/Store.h"

namespace hr {

inline constexpr double kLapSeconds = 34;

// Every lap that begins within `seconds` of game time, back to back.
std::vector<ScriptAction> playLaps(double seconds);

// Until the game has its upgrade shop: on the main menu of every lap, buys the next level of
// one upgrade the way the shop would write it. Call after every frame with its number from 1.
void buyAsTheShopWould(long frame, Store& store);

}  // namespace hr
