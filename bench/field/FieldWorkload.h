// A synthetic field with the shape of the game's busiest frames, built from the engine's own
// objects, behaviours, sequences, tweens and physics, run headless at 60 frames and 50 physics
// steps per second of game time.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FieldParams.h"

namespace hr {

struct FieldReport {
    FieldParams params;
    double wallSeconds = 0;
    long frames = 0;
    double frameMeanUs = 0, frameP99Us = 0, frameMaxUs = 0;
    int cut = 0, burned = 0, burning = 0;
    double secondsPerPatch = 0;  // median delay between a patch catching fire and its neighbour
    long peakRssKb = 0;
    // Share of the frame time per phase (steps include contacts), when asked for.
    std::vector<std::pair<std::string, double>> phaseShare;
    double tweensUs = 0;  // the tweens' advance, mean a frame, when phases are asked for
    nlohmann::json toJson() const;
    nlohmann::json phasesJson() const;
};

FieldReport runFieldWorkload(const FieldParams& params);

}  // namespace hr
