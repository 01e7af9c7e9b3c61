// The keys of the saved value store. Every reader and writer names them from here.
#pragma once

#include <array>
#include <string_view>

namespace hr::keys {

inline constexpr std::string_view Level = "Level";  // scene index of the last level completed
inline constexpr std::string_view Grass = "Grass";  // hay pieces on the vehicle now
inline constexpr std::string_view Cash = "Cash";    // cash held in the level being played
inline constexpr std::string_view Gem = "Gem";      // the upgrade shop's currency
inline constexpr std::string_view Speed = "Speed";  // upgrade levels, 0 to 8
inline constexpr std::string_view Capacity = "Capacity";
inline constexpr std::string_view Power = "Power";

inline constexpr std::array<std::string_view, 7> All = {Level, Grass, Cash, Gem, Speed, Capacity, Power};

// The guidance's memory, 1 once shown: the hand that teaches steering (until the first drag) and
// the label of each new thing a level brings. Kept apart from the seven above, which the trace
// lists.
inline constexpr std::string_view SeenSteer = "SeenSteer";
inline constexpr std::string_view SeenFire = "SeenFire";
inline constexpr std::string_view SeenVillagers = "SeenVillagers";
inline constexpr std::string_view SeenCrates = "SeenCrates";
inline constexpr std::string_view SeenGold = "SeenGold";

}  // namespace hr::keys
