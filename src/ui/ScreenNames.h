// The names the screens' buttons call them by and the word the hay counter shows when the
// trailers are full: one spelling for the screens, the scene content and the autoplayer, which
// presses the same buttons and reads the same counter.
#pragma once

#include <string_view>

namespace hr::screens {

inline constexpr std::string_view kFull = "Full";

}  // namespace hr::screens

namespace hr::ops {

inline constexpr char playbtn[] = "playbtn";
inline constexpr char pausebtn[] = "pausebtn";
inline constexpr char resumebtn[] = "resumebtn";
inline constexpr char retrybtn[] = "retrybtn";
inline constexpr char nextlevelbtn[] = "nextlevelbtn";
inline constexpr char menubtn[] = "menubtn";
inline constexpr char showlevelcomplete[] = "showlevelcomplete";
inline constexpr char showlevelfailed[] = "showlevelfailed";
inline constexpr char focusLost[] = "focusLost";
inline constexpr char focusGained[] = "focusGained";
inline constexpr char upgradebtn[] = "upgradebtn";
inline constexpr char Closeupgrade[] = "Closeupgrade";
inline constexpr char buybtnbool[] = "buybtnbool";
inline constexpr char Speedbuybtn[] = "Speedbuybtn";
inline constexpr char Capacitybuybtn[] = "Capacitybuybtn";
inline constexpr char powerbuybtn[] = "powerbuybtn";

}  // namespace hr::ops
