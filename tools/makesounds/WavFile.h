// Writes 16-bit mono PCM WAV files.
#pragma once

#include <filesystem>
#include <string>

#include "Synth.h"

namespace makesounds {

// Writes next to `file` first and renames, so a reader (or a second build) never sees half a
// file. Returns false with `error` set.
bool writeWav(const std::filesystem::path& file, const Samples& samples, int rate, std::string& error);

}  // namespace makesounds
