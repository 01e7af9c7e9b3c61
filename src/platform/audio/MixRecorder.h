// What the sound device would have played, written to a WAV file instead: the same mixer and
// limiter, fed from Audio, rendered a frame's worth at a time. The same records give the same
// file, sample for sample.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace hr {

class MixRecorder {
public:
    explicit MixRecorder(int rate = kRate) : mixer_(rate) {}

    static constexpr int kRate = 48000;

    // Opens the file (beside it until finish); false with `error` if it cannot be written.
    bool open(const std::filesystem::path& file, std::string& error);
    // Loads the clips and starts hearing `audio`; returns a line for each clip that failed.
    std::vector<std::string> listen(Audio& audio, const std::filesystem::path& soundsDir);
    // Renders the mix of the next `seconds` onto the file.
    void advance(double seconds);
    bool finish(std::string& error);

    Mixer& mixer() { return mixer_; }

private:
    Mixer mixer_;
    std::unique_ptr<MixerFeed> feed_;
    WavWriter wav_;
    std::vector<float> block_;
    double owed_ = 0;  // samples due but not yet rendered, below one
};

}  // namespace hr
