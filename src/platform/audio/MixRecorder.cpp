/*
 * Drives a mixer by elapsed time instead of a sound device: each step is turned into a whole
 * number of samples, rendered and handed to the WAV writer.
 */
#include "platform/audio/MixRecorder.h"

#include <cmath>

namespace hr {

bool MixRecorder::open(const std::filesystem::path& file, std::string& error) {
    return wav_.open(file, mixer_.rate(), error);
}

std::vector<std::string> MixRecorder::listen(Audio& audio, const std::filesystem::path& soundsDir) {
    auto problems = mixer_.loadClips(soundsDir);
    feed_ = std::make_unique<MixerFeed>(audio, mixer_);
    return problems;
}

void MixRecorder::advance(double seconds) {
    owed_ += seconds * mixer_.rate();
    // At 48000 a step of 1/144 s is 333.33 samples and comes out as 333, 333, 334; the 1e-9 keeps
    // rounding from making the third 333.
    const auto n = static_cast<size_t>(std::floor(owed_ + 1e-9));
    owed_ -= static_cast<double>(n);
    block_.resize(n);
    mixer_.render(block_);
    wav_.write(block_);
}

bool MixRecorder::finish(std::string& error) {
    feed_.reset();
    return wav_.finish(error);
}

}  // namespace hr
