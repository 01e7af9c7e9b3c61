// Measures of sound for the report and the tests: peak, loudness, the share of energy in a
// band, and how far a cue stands over the engine.
#pragma once

#include <span>
#include <vector>

namespace soundmeasure {

constexpr double kSilentDb = -120;

// Of samples in -1..1: dB against full scale.
double peakDb(std::span<const float> s);
double rmsDb(std::span<const float> s);
// The loudest `window` samples (RMS, dB) that start within s[from, from + span).
double loudestDb(std::span<const float> s, size_t from, size_t span, size_t window);
// The share (0..1) of the energy between lowHz and highHz, through a Hann window.
double bandShare(std::span<const float> s, int rate, double lowHz, double highHz);
// dB of what a cue adds over a steady sound of engineDb, from their sum's level: the power of
// the sum less the engine's.
double overEngineDb(double mixDb, double engineDb);

// The cue rule: a cue's level is its loudest 50 ms in the 200 ms after it starts.
constexpr double kCueSeconds = 0.2, kCueWindowSeconds = 0.05;
double cueDb(std::span<const float> s, size_t start, int rate);

std::vector<float> toFloats(std::span<const short> samples, float gain = 1);

}  // namespace soundmeasure
