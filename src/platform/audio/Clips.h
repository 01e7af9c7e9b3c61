// The game's sound clips. tools/makesounds synthesises each one into content/sounds/<name>.wav
// at build time with exactly this length, so sources can answer isPlaying without a device.
#pragma once

#include <span>
#include <string_view>

namespace hr {

struct ClipInfo {
    std::string_view name;
    float seconds;
    bool loops;  // made to repeat without a seam
};

constexpr int kClipSampleRate = 22050;  // mono, 16-bit

std::span<const ClipInfo> clips();
// Null for a name the game has no clip for.
const ClipInfo* findClip(std::string_view name);

}  // namespace hr
