// The cues of a headless run found in its mix: where each starts in the WAV (from the trace's
// sound lines) and how far it stands over the engine there.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundmeasure {

struct CueInMix {
    std::string clip;
    double seconds;  // into the run
    double overEngineDb;
};

// The engine loop's level in the mix (RMS, dB), from its clip and its mix gain.
double engineLevelDb(const std::filesystem::path& soundsDir);
// Every one-shot of the trace but the engine's, measured in `mix` (at `rate`, the runner's
// frame of 1/60 s). Empty with `error` set when the trace cannot be read.
std::vector<CueInMix> cuesInMix(std::span<const float> mix, int rate, const std::filesystem::path& trace,
                                double engineDb, std::string& error);

}  // namespace soundmeasure
