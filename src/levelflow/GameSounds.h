// The clips the game's behaviours play by name, beside those the scenes name in their fields.
// game/GameClips.cpp lists them with the rest.
#pragma once

#include <string_view>

namespace hr::sounds {

inline constexpr std::string_view Cut = "cut";          // a patch of grass cut
inline constexpr std::string_view Bale = "bale";        // a piece of hay lands on the trailer
inline constexpr std::string_view Full = "full";        // the trailer has just filled up
inline constexpr std::string_view Unload = "unload";    // a piece handed over at the barn
inline constexpr std::string_view Coin = "coin";        // a coin sold
inline constexpr std::string_view Crackle = "crackle";  // burning grass near the vehicle
inline constexpr std::string_view Hurt = "hurt";        // a fire damage step

}  // namespace hr::sounds
