/*
 * Keeps a view of the app's clip list and searches it in order, so the first of equal names wins.
 */
#include "platform/audio/Clips.h"

namespace hr {

namespace {
std::span<const ClipInfo> known;
}  // namespace

void useClips(std::span<const ClipInfo> list) { known = list; }

std::span<const ClipInfo> clips() { return known; }

const ClipInfo* findClip(std::string_view name) {
    for (const ClipInfo& c : known)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace hr
