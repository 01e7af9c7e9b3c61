// The game's sound clips and their mix. tools/makesounds synthesises each one into
// built/sounds/<name>.wav in the build folder at build time with exactly this length; the app
// hands the list to the audio layer.
#pragma once

#include <span>

#include "platform/audio/Clips.h"

namespace hr {

std::span<const ClipInfo> gameClips();
KindLevels gameKindLevels();

}  // namespace hr
