// soundsreport SOUNDS_DIR [--mix RUN.wav --trace RUN.jsonl]: each clip's length, peak and
// loudness, its level in the mix against the engine and its share of energy between 200 and
// 800 Hz (what a phone's speaker plays); with a headless run's mix and trace, the mix's peak
// and how far each cue stood over the engine. `make sounds-report` runs it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Measure.h"
#include "MixCues.h"
#include "game/GameClips.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace fs = std::filesystem;
using namespace soundmeasure;

namespace {

// The switch has no default, so a compiler can warn when a kind is added; "?" answers for a value
// outside the cases.
const char* kindName(hr::SoundKind k) {
    switch (k) {
        case hr::SoundKind::Engine: return "engine";
        case hr::SoundKind::Cue: return "cue";
        case hr::SoundKind::Reward: return "reward";
        case hr::SoundKind::Alarm: return "alarm";
    }
    return "?";
}

// Prints one row per clip and stops with 1 at the first WAV that can't be read, leaving the rows
// before it printed.
int reportClips(const fs::path& dir, double engineDb) {
    std::printf("%-14s %-7s %7s %9s %9s %9s %9s %9s\n", "clip", "kind", "seconds", "peak dB", "rms dB", "mix dB",
                "over eng", "200-800");
    for (const hr::ClipInfo& c : hr::gameClips()) {
        std::string error;
        auto pcm = hr::readWav(dir / (std::string(c.name) + ".wav"), error);
        if (!pcm) {
            std::fprintf(stderr, "soundsreport: %s\n", error.c_str());
            return 1;
        }
        // Peak, rms and band share describe the clip at unity gain; only the level set against the
        // engine uses the mix gain.
        const auto asMade = toFloats(pcm->samples);
        const auto inMix = toFloats(pcm->samples, hr::mixGain(c));
        // A loop is heard as a whole; a one-shot by the cue rule.
        const double mixDb = c.loops ? rmsDb(inMix) : cueDb(inMix, 0, pcm->rate);
        const bool engine = c.kind == hr::SoundKind::Engine;
        std::printf("%-14s %-7s %7.3f %9.1f %9.1f %9.1f ", std::string(c.name).c_str(), kindName(c.kind),
                    static_cast<double>(pcm->samples.size()) / pcm->rate, peakDb(asMade), rmsDb(asMade), mixDb);
        // The engine is the reference the other rows are compared with, so its own column holds a
        // dash.
        if (engine)
            std::printf("%9s", "-");
        else
            std::printf("%9.1f", mixDb - engineDb);
        std::printf(" %8.0f%%\n", 100 * bandShare(asMade, pcm->rate, 200, 800));
    }
    return 0;
}

// Returns 0 when the trace holds no cues to measure, and 1 when the WAV or the trace can't be
// read.
int reportMix(const fs::path& wav, const fs::path& trace, double engineDb) {
    std::string error;
    auto pcm = hr::readWav(wav, error);
    if (!pcm) {
        std::fprintf(stderr, "soundsreport: %s\n", error.c_str());
        return 1;
    }
    const auto mix = toFloats(pcm->samples);
    long atFullScale =
        std::count_if(pcm->samples.begin(), pcm->samples.end(), [](short s) { return s >= 32767 || s <= -32767; });
    std::printf("\nmix %s: %.1f s, peak %.2f dBFS, %ld samples at full scale, rms %.1f dBFS\n", wav.c_str(),
                static_cast<double>(mix.size()) / pcm->rate, peakDb(mix), atFullScale, rmsDb(mix));
    auto cues = cuesInMix(mix, pcm->rate, trace, engineDb, error);
    // The error text decides, not the empty list, because a readable trace without cues also gives
    // an empty list.
    if (!error.empty()) {
        std::fprintf(stderr, "soundsreport: %s\n", error.c_str());
        return 1;
    }
    if (cues.empty()) return 0;
    // Ascending order puts the weakest cue first, and the least, the median and the short list
    // below all rely on it. For an even count the median is the upper of the middle two: of 4
    // cues, the third weakest.
    std::sort(cues.begin(), cues.end(),
              [](const CueInMix& a, const CueInMix& b) { return a.overEngineDb < b.overEngineDb; });
    std::printf("%zu cues over the engine (loudest 50 ms of their first 200 ms): least %.1f dB, median %.1f dB\n",
                cues.size(), cues.front().overEngineDb, cues[cues.size() / 2].overEngineDb);
    // Lists up to five of the cues that stand out least, with their times in the run.
    for (size_t i = 0; i < std::min<size_t>(5, cues.size()); ++i)
        std::printf("  %-14s at %7.2f s: %5.1f dB\n", cues[i].clip.c_str(), cues[i].seconds, cues[i].overEngineDb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name counts too: 2 is the folder alone, 6 adds both flags with their values.
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: soundsreport SOUNDS_DIR [--mix RUN.wav --trace RUN.jsonl]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    // The clip table and kind levels go in first, because engineLevelDb and reportClips then work
    // through hr::clips and hr::mixGain.
    hr::useClips(hr::gameClips(), hr::gameKindLevels());
    const double engineDb = engineLevelDb(dir);
    // The ceiling is an amplitude, hence 20 times the logarithm where toDb uses 10 on a power.
    std::printf("engine loop in the mix: %.1f dBFS rms; the mix's ceiling %.1f dBFS\n", engineDb,
                20 * std::log10(hr::Mixer::kCeiling));
    // A nonzero code ends the run here, so the mix is reported only after a full clip table.
    if (int code = reportClips(dir, engineDb)) return code;
    if (argc == 6) {
        // The flags have fixed places, so --mix must come before --trace; a mismatch exits with 2
        // after the clip table is printed.
        if (std::string(argv[2]) != "--mix" || std::string(argv[4]) != "--trace") {
            std::fprintf(stderr, "usage: soundsreport SOUNDS_DIR [--mix RUN.wav --trace RUN.jsonl]\n");
            return 2;
        }
        return reportMix(argv[3], argv[5], engineDb);
    }
    return 0;
}
