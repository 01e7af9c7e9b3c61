// What every behaviour may read without knowing its owner: the class-wide flags and the tags
// the game compares against. Each flag is reset by its owner's start hook; the owners keep
// their names for it (GameManagerScript::LevelDone is state::LevelDone).
#pragma once

#include <cstdint>
#include <string_view>

namespace hr::state {

inline bool LevelStart = false;   // UIScript: the play button was pressed
inline bool LevelDone = false;    // GameManagerScript: the gate is paid
inline bool LevelFailed = false;  // GameManagerScript: the vehicle exploded
inline bool GameOver = false;     // PlayerScript: the explosion happened
inline bool onebyone = false;     // PlayerScript: a one-at-a-time transfer is in its pause
inline int32_t onfire = 0;        // PlayerScript: the fire damage stage

}  // namespace hr::state

namespace hr::tags {

inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Harvester = "Harvester";
inline constexpr std::string_view MainCamera = "MainCamera";
inline constexpr std::string_view UnlockPlace = "UnlockPlace";
inline constexpr std::string_view GrassHolder = "GrassHolder";
inline constexpr std::string_view GoldTrailer = "GoldTrailer";
inline constexpr std::string_view Grass = "Grass";
inline constexpr std::string_view BurningGrass = "BurningGrass";
inline constexpr std::string_view BurnedGrass = "BurnedGrass";
inline constexpr std::string_view CollectedGrass = "CollectedGrass";
inline constexpr std::string_view RedHay = "RedHay";
inline constexpr std::string_view Mushroom = "Mushroom";
inline constexpr std::string_view BarnBuy = "BarnBuy";
inline constexpr std::string_view CollectGoldCoins = "CollectGoldCoins";
inline constexpr std::string_view House = "House";
inline constexpr std::string_view NewLevel = "NewLevel";
inline constexpr std::string_view PickedPeople = "PickedPeople";

}  // namespace hr::tags
