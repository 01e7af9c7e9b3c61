// The keys the game knows, by enum, so that a question about a key is an array look-up. Names
// are lower case ("space", "f3", "left", "a") and map to keys at the edges only: the window's
// key names, the page's key codes and the script's "key" action.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace hr {

// clang-format off
enum class Key : unsigned char {
    Space, Return, Escape, Tab, Backspace, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// In the order of Key.
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "space", "return", "escape", "tab", "backspace", "left", "right", "up", "down",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
// clang-format on

// nullopt for a name that is no key of ours.
inline constexpr std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace hr
