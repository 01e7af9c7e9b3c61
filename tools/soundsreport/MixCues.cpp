/*
 * Measures the engine loop from its clip and the cues from a finished mix. cuesInMix reads the
 * trace line by line, turns each sound's frame and delay into a sample position, and measures the
 * mix there with cueDb and overEngineDb. The engine level passed in should come from the same
 * gains as the mix, as engineLevelDb's does through mixGain.
 */
#include "MixCues.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Measure.h"
#include "platform/audio/Clips.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace soundmeasure {

double engineLevelDb(const std::filesystem::path& soundsDir) {
    for (const hr::ClipInfo& c : hr::clips()) {
        if (c.kind != hr::SoundKind::Engine || !c.loops) continue;
        std::string error;
        auto pcm = hr::readWav(soundsDir / (std::string(c.name) + ".wav"), error);
        if (!pcm) return kSilentDb;
        return rmsDb(toFloats(pcm->samples, hr::mixGain(c)));
    }
    return kSilentDb;
}

std::vector<CueInMix> cuesInMix(std::span<const float> mix, int rate, const std::filesystem::path& trace,
                                double engineDb, std::string& error) {
    std::ifstream in(trace);
    if (!in) {
        error = "cannot read " + trace.string();
        return {};
    }
    // The mixer's limiter holds every sample back by its look-ahead.
    const int latency = hr::Limiter(rate, hr::Mixer::kCeiling).latency();
    std::vector<CueInMix> out;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        // With exceptions off, a line that fails to parse yields a discarded value, which is no
        // object and is skipped here.
        if (!j.is_object() || j.value("event", "") != "sound") continue;
        const std::string clip = j.value("clip", "");
        const hr::ClipInfo* c = hr::findClip(clip);
        if (!c || c->kind == hr::SoundKind::Engine) continue;
        // The sounds of frame f are mixed from the start of that frame's samples.
        const double at = (j.value("frame", 1L) - 1) / 60.0 + j.value("delay", 0.0);
        // Frame 61 with a delay of 0.1 gives 60 / 60 + 0.1 = 1.1 s, sample 52800 at 48000 Hz, plus
        // the latency. The reported seconds leave the latency out.
        const auto start = static_cast<size_t>(std::lround(at * rate)) + static_cast<size_t>(latency);
        if (start >= mix.size()) continue;
        out.push_back({clip, at, overEngineDb(cueDb(mix, start, rate), engineDb)});
    }
    return out;
}

}  // namespace soundmeasure
