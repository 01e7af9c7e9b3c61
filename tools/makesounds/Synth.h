// Small building blocks for synthesising the game's sounds: tones with a pitch glide and an
// envelope, filtered noise, and a crossfade that lets a clip loop without a seam.
#pragma once

#include <cstdint>
#include <vector>

namespace makesounds {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle };

// A repeatable white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next();

private:
    uint32_t state_;
};

struct Tone {
    double start = 0, length = 0;     // seconds
    double fromHz = 440, toHz = 440;  // glides exponentially from one to the other
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0;        // decay: seconds to fall to 1/e; 0 holds until the end
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

class Synth {
public:
    Synth(int sampleRate, int samples) : rate_(sampleRate), out_(samples, 0.0f) {}

    int rate() const { return rate_; }
    Samples& samples() { return out_; }

    void add(const Tone& tone);
    // Noise through a one-pole low-pass at cutoffHz, with the same envelope fields as Tone.
    void addNoise(double start, double length, float amplitude, double cutoffHz, double attack, double decay,
                  uint32_t seed);
    // Noise between lowHz and highHz (two-pole slopes on each side), with the same envelope.
    void addBandNoise(double start, double length, float amplitude, double lowHz, double highHz, double attack,
                      double decay, uint32_t seed);
    // `count` short bursts of band noise at random moments (a fire's crackle, debris).
    void addCrackles(double start, double length, int count, float amplitude, double lowHz, double highHz,
                     uint32_t seed);
    // Multiplies everything by 1 + depth * sin(2 pi hz t).
    void tremolo(double hz, float depth);
    // Makes the clip end where it starts: the last `seconds` are blended into the beginning.
    // The clip must have been made `seconds` longer than it should end up.
    void loopCrossfade(double seconds);
    // Short fades at both ends so a one-shot starts and stops without a click.
    void softEdges(double seconds);
    // Scales the loudest sample to `peak`.
    void normalise(float peak);

private:
    float envelope(double t, double length, double attack, double decay) const;

    int rate_;
    Samples out_;
};

}  // namespace makesounds
