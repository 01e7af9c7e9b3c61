// How each of the game's clips (game/GameClips.h) is made.
#pragma once

#include <optional>

#include "Synth.h"
#include "platform/audio/Clips.h"

namespace makesounds {

int sampleCount(const hr::ClipInfo& clip, int rate);

// Exactly sampleCount(clip, rate) samples in -1..1, or nothing for a clip without a recipe.
std::optional<Samples> synthesise(const hr::ClipInfo& clip, int rate);

}  // namespace makesounds
