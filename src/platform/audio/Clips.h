// The sound clips sources may name, with their lengths, so that sources answer isPlaying
// without a device. The app hands over its list before the first scene; a device loads each
// clip from <sounds folder>/<name>.wav.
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

// Kept by reference: the list must outlive every source (a static table does). Until it is
// given, no clip is known.
void useClips(std::span<const ClipInfo> list);
std::span<const ClipInfo> clips();
// Null for a name the list has no clip for.
const ClipInfo* findClip(std::string_view name);

}  // namespace hr
