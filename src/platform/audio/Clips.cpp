/*
 * Holds the clip list set by useClips, finds clips by name and turns decibels into gains.
 */
#include "platform/audio/Clips.h"

#include <cmath>

namespace hr {

namespace {
std::span<const ClipInfo> known;
KindLevels levels;
}  // namespace

void useClips(std::span<const ClipInfo> list, KindLevels kindLevels) {
    // Only a view: the list must outlive the lookups and the pointers findClip returns.
    known = list;
    levels = kindLevels;
}

std::span<const ClipInfo> clips() { return known; }

const ClipInfo* findClip(std::string_view name) {
    for (const ClipInfo& c : known)
        if (c.name == name) return &c;
    return nullptr;
}

// 20 dB is a factor of ten: 0 gives 1, -20 gives 0.1.
float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

float mixGain(const ClipInfo& clip) { return dbToGain(levels.of(clip.kind) + clip.gainDb); }

}  // namespace hr
