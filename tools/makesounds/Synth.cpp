/*
 * Builds a sound by mixing tones, filtered noise and short bursts into one sample buffer, then
 * shaping that buffer as a whole. The adding methods sum onto what is there and drop whatever runs
 * past the end, so layers may overlap freely. Tremolo, crossfade, edge fades and normalising
 * rewrite the samples present at the time, so they belong after the layers they should affect.
 * Normalising goes last, since sums may exceed -1..1. Noise depends only on its seed, which makes
 * a clip repeatable.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace makesounds {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Phase counts cycles, not radians, and only its fraction matters: 2.25 reads as 0.25. There the
// sine is at 1 and the triangle crosses 0 on its way up from -1.
float waveAt(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;  // quieter: squares sound loud
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    return 0;
}
}  // namespace

// The state must not be zero: the shifts would keep it zero and every sample would be -1.
float Noise::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float Synth::envelope(double t, double length, double attack, double decay) const {
    if (t < 0 || t >= length) return 0;
    double e = attack > 0 && t < attack ? t / attack : 1.0;
    // Decay counts from the end of the attack, as min() makes the exponent zero until then. With
    // attack 0.004 and decay 0.05 the level is about 0.37 at 0.054 s. A decay of 0 holds full
    // level.
    if (decay > 0) e *= std::exp(-(t - std::min(t, attack)) / decay);
    return static_cast<float>(e);
}

void Synth::add(const Tone& tone) {
    int first = static_cast<int>(tone.start * rate_);
    int count = static_cast<int>(tone.length * rate_);
    double phase = 0;
    double ratio = tone.toHz / tone.fromHz;
    for (int i = 0; i < count && first + i < static_cast<int>(out_.size()); ++i) {
        double t = static_cast<double>(i) / rate_;
        // Glides by equal ratios, as pitch is heard: from 420 to 1250 Hz the midpoint is about 725
        // Hz, not 835. Hence fromHz must not be zero.
        double hz = tone.fromHz * std::pow(ratio, t / tone.length);
        if (tone.vibratoDepth > 0) hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summed step by step because hz changes; multiplying hz by t would bend the glide and
        // vibrato out of tune.
        phase += hz / rate_;
        out_[first + i] +=
            tone.amplitude * envelope(t, tone.length, tone.attack, tone.decay) * waveAt(tone.wave, phase);
    }
}

void Synth::addNoise(double start, double length, float amplitude, double cutoffHz, double attack, double decay,
                     uint32_t seed) {
    Noise noise(seed);
    int first = static_cast<int>(start * rate_);
    int count = static_cast<int>(length * rate_);
    // Smoothing factor of a one-pole low-pass, between 0 and 1; a higher cutoff lets y follow the
    // noise more closely.
    double k = 1 - std::exp(-kTwoPi * cutoffHz / rate_);
    double y = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out_.size()); ++i) {
        y += k * (noise.next() - y);
        double t = static_cast<double>(i) / rate_;
        out_[first + i] += amplitude * envelope(t, length, attack, decay) * static_cast<float>(y);
    }
}

void Synth::addBandNoise(double start, double length, float amplitude, double lowHz, double highHz, double attack,
                         double decay, uint32_t seed) {
    Noise noise(seed);
    int first = static_cast<int>(start * rate_);
    int count = static_cast<int>(length * rate_);
    const double kHigh = 1 - std::exp(-kTwoPi * highHz / rate_);
    const double kLow = 1 - std::exp(-kTwoPi * lowHz / rate_);
    double h1 = 0, h2 = 0, l1 = 0, l2 = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out_.size()); ++i) {
        h1 += kHigh * (noise.next() - h1);
        h2 += kHigh * (h1 - h2);  // below highHz
        l1 += kLow * (h2 - l1);
        l2 += kLow * (l1 - l2);  // what of that is below lowHz, taken away
        double t = static_cast<double>(i) / rate_;
        // Two one-pole stages lose much of the band: made up so amplitudes read alike.
        out_[first + i] += 2.0f * amplitude * envelope(t, length, attack, decay) * static_cast<float>(h2 - l2);
    }
}

void Synth::addCrackles(double start, double length, int count, float amplitude, double lowHz, double highHz,
                        uint32_t seed) {
    Noise when(seed);
    for (int i = 0; i < count; ++i) {
        // Maps the draw to 0..1 and keeps 0.03 s free, so that a burst of 0.025 s ends within the
        // span. The length should therefore be at least 0.03.
        double t = start + (when.next() * 0.5 + 0.5) * (length - 0.03);
        float loud = amplitude * (0.3f + 0.7f * (when.next() * 0.5f + 0.5f));
        // Each burst gets a seed of its own; with a shared one they would all carry the same
        // noise.
        addBandNoise(t, 0.025, loud, lowHz, highHz, 0.0005, 0.005, seed + 1000 + static_cast<uint32_t>(i));
    }
}

void Synth::tremolo(double hz, float depth) {
    for (size_t i = 0; i < out_.size(); ++i)
        out_[i] *= 1 + depth * static_cast<float>(std::sin(kTwoPi * hz * static_cast<double>(i) / rate_));
}

// Blends the surplus tail into the head and cuts it off, so a 2 s loop is made from 2.25 s with a
// fade of 0.25. The first sample becomes the one that followed the new last sample, which hides
// the seam. The fade must not exceed the buffer, or keep would wrap around.
void Synth::loopCrossfade(double seconds) {
    size_t fade = static_cast<size_t>(seconds * rate_);
    size_t keep = out_.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        out_[i] = out_[i] * w + out_[keep + i] * (1 - w);
    }
    out_.resize(keep);
}

void Synth::softEdges(double seconds) {
    // Capped at half the buffer so the two ramps never overlap in a very short clip.
    size_t n = std::min(out_.size() / 2, static_cast<size_t>(seconds * rate_));
    for (size_t i = 0; i < n; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(n);
        out_[i] *= w;
        out_[out_.size() - 1 - i] *= w;
    }
}

void Synth::normalise(float peak) {
    float loudest = 0;
    for (float s : out_) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale by, and dividing by it would fill the buffer with NaN.
    if (loudest <= 0) return;
    for (float& s : out_) s *= peak / loudest;
}

}  // namespace makesounds
