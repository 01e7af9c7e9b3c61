/*
 * Builds the game's sound clips from tones and noise bursts. A clip is looked up by name in a
 * table, its recipe adds layers to a synth, and the result is then shaped at its ends, brought to
 * a common peak and cut to the exact sample count. Recipes get the length to fill in seconds,
 * which for a crossfaded loop exceeds the clip's own length.
 */
#include "Recipes.h"

#include <cmath>
#include <utility>

namespace makesounds {

namespace {

// Applied to every clip after mixing, so amplitudes in the recipes set the balance between layers,
// not the final loudness.
constexpr float kPeak = 0.85f;

// Note frequencies used below.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, C7 = 2093.0;
constexpr double B5 = 987.77, G4 = 392.0, Fs4 = 369.99, F4 = 349.23, E4 = 329.63;

// A steady low drone: whole cycles of every partial fit the clip, so it loops seamlessly.
void engineHum(Synth& s, double len) {
    for (auto [hz, amp] : {std::pair{55.0, 0.5f}, {110.0, 0.3f}, {165.0, 0.15f}, {220.0, 0.08f}})
        s.add({.start = 0, .length = len, .fromHz = hz, .toHz = hz, .amplitude = amp, .attack = 0});
    s.add(
        {.start = 0, .length = len, .fromHz = 110, .toHz = 110, .amplitude = 0.06f, .wave = Wave::Square, .attack = 0});
    s.tremolo(8, 0.15f);
}

void collect(Synth& s, double len) {
    s.add({.length = len, .fromHz = 420, .toHz = 1250, .amplitude = 0.8f, .attack = 0.004, .decay = 0.05});
}

void coin(Synth& s, double len) {
    s.add({.length = 0.08, .fromHz = B5, .toHz = B5, .amplitude = 0.5f, .wave = Wave::Square, .attack = 0.002});
    // Starts 0.01 s before the first note ends, so no gap is heard between them.
    s.add({.start = 0.07,
           .length = len - 0.07,
           .fromHz = E6,
           .toHz = E6,
           .amplitude = 0.5f,
           .wave = Wave::Square,
           .attack = 0.002,
           .decay = 0.1});
}

void cashRegister(Synth& s, double len) {
    // The drawer's clack, then the bell.
    s.addNoise(0, 0.09, 0.9f, 3000, 0.001, 0.02, 11);
    s.addNoise(0.05, 0.06, 0.6f, 1200, 0.001, 0.015, 12);
    // The 2.76 ratio is not a whole multiple of the base note, which is what makes the ring sound
    // metallic.
    for (auto [hz, amp] : {std::pair{C7, 0.5f}, {C7 * 2.76, 0.15f}, {C7 * 1.5, 0.2f}})
        s.add({.start = 0.1,
               .length = len - 0.1,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = amp,
               .attack = 0.002,
               .decay = 0.18});
}

void click(Synth& s, double len) {
    s.addNoise(0, len, 0.6f, 6000, 0.0005, 0.008, 21);
    s.add({.length = len, .fromHz = 2000, .toHz = 1500, .amplitude = 0.5f, .attack = 0.0005, .decay = 0.01});
}

void upgrade(Synth& s, double len) {
    double at = 0;
    for (double hz : {C6, E6, G6, C7}) {
        // Notes start at 0, 0.11, 0.22 and 0.33 s and all last to the end of the clip, piling up
        // into a chord. `len` has to exceed 0.33 for the last one to have any length.
        s.add({.start = at,
               .length = len - at,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = 0.4f,
               .attack = 0.004,
               .decay = 0.15,
               .vibratoHz = 9,
               .vibratoDepth = 0.006});
        at += 0.11;
    }
    s.addNoise(0, len, 0.08f, 9000, 0.05, 0.25, 31);  // shimmer
}

void explosion(Synth& s, double len) {
    s.addNoise(0, len, 1.0f, 900, 0.004, 0.3, 41);
    s.addNoise(0, 0.25, 0.6f, 5000, 0.001, 0.05, 42);
    // The falling tone from 70 to 28 Hz gives the low thump under the two noise bursts.
    s.add({.length = len, .fromHz = 70, .toHz = 28, .amplitude = 0.9f, .attack = 0.003, .decay = 0.25});
}

// A soft roar with crackles; made longer and crossfaded so it loops seamlessly.
void fire(Synth& s, double len) {
    s.addNoise(0, len, 0.35f, 500, 0, 0, 51);
    Noise when(52);
    for (int i = 0; i < 40; ++i) {
        // Moves a value in -1..1 to 0..1. Starts then fall between 0 and len - 0.05, so a 0.03 s
        // crackle ends inside the clip.
        double t = (when.next() * 0.5 + 0.5) * (len - 0.05);
        // Loudness lands in 0.4..0.8. It draws from the same sequence as the time, so swapping the
        // two lines would change the whole pattern.
        float loud = 0.4f + 0.4f * (when.next() * 0.5f + 0.5f);
        s.addNoise(t, 0.03, loud, 4000, 0.0005, 0.006, 60 + i);
    }
}

void victory(Synth& s, double len) {
    double at = 0;
    for (double hz : {C5, E5, G5}) {
        s.add({.start = at,
               .length = 0.16,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = 0.35f,
               .wave = Wave::Square,
               .attack = 0.003,
               .decay = 0.2});
        at += 0.14;
    }
    // `at` is now 3 * 0.14 = 0.42 s; the three notes share that start and form the closing chord.
    for (double hz : {C6, E6, G5})
        s.add({.start = at,
               .length = len - at,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = 0.3f,
               .wave = Wave::Triangle,
               .attack = 0.005,
               .decay = 0.45,
               .vibratoHz = 5,
               .vibratoDepth = 0.004});
}

// Three notes step down by semitones at 0, 0.2 and 0.4 s, overlapping by 0.02 s. The last begins
// at 0.6 s and sags from 329.63 to about 309.9 Hz, so the clip must be longer than 0.6 s.
void defeat(Synth& s, double len) {
    double at = 0;
    for (double hz : {G4, Fs4, F4}) {
        s.add({.start = at,
               .length = 0.22,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = 0.45f,
               .wave = Wave::Triangle,
               .attack = 0.005,
               .decay = 0.3});
        at += 0.2;
    }
    s.add({.start = at,
           .length = len - at,
           .fromHz = E4,
           .toHz = E4 * 0.94,
           .amplitude = 0.5f,
           .wave = Wave::Triangle,
           .attack = 0.005,
           .decay = 0.35,
           .vibratoHz = 6,
           .vibratoDepth = 0.01});
}

void smoke(Synth& s, double len) {
    s.addNoise(0, len, 0.9f, 700, 0.06, 0.12, 71);
    s.addNoise(0, len, 0.3f, 2500, 0.03, 0.08, 72);
}

struct Recipe {
    // Must equal the clip's name exactly; a name without a recipe yields no samples.
    std::string_view clip;
    void (*make)(Synth&, double length);
    bool periodic;  // loops by construction; other looping clips are crossfaded
};

constexpr Recipe kRecipes[] = {
    {"engine_hum", engineHum, true}, {"collect", collect, false},
    {"coin", coin, false},           {"cash_register", cashRegister, false},
    {"click", click, false},         {"upgrade", upgrade, false},
    {"explosion", explosion, false}, {"fire", fire, false},
    {"victory", victory, false},     {"defeat", defeat, false},
    {"smoke", smoke, false},
};

// In seconds; at 44100 samples a second it adds 11025 samples.
constexpr double kLoopFade = 0.25;

}  // namespace

// Rounds to the nearest sample, so a product just under a whole number does not lose one.
int sampleCount(const hr::ClipInfo& clip, int rate) { return static_cast<int>(std::lround(clip.seconds * rate)); }

std::optional<Samples> synthesise(const hr::ClipInfo& clip, int rate) {
    for (const Recipe& r : kRecipes) {
        if (r.clip != clip.name) continue;
        int samples = sampleCount(clip, rate);
        // A periodic loop already meets itself at the seam, so it gets neither the crossfade nor
        // the softened edges, which would put a dip there.
        bool crossfade = clip.loops && !r.periodic;
        int extra = crossfade ? static_cast<int>(kLoopFade * rate) : 0;
        // A 2 s crossfaded loop at 44100 is made with 88200 + 11025 samples, and its recipe is
        // told 2.25 s.
        Synth s(rate, samples + extra);
        r.make(s, static_cast<double>(samples + extra) / rate);
        if (crossfade)
            s.loopCrossfade(static_cast<double>(extra) / rate);
        else if (!clip.loops)
            s.softEdges(0.003);
        // Comes after the crossfade and edge fades, because both can change the peak.
        s.normalise(kPeak);
        Samples out = std::move(s.samples());
        // Guarantees exactly `samples` values, whatever length the synth's buffer has by now.
        out.resize(samples, 0.0f);
        return out;
    }
    return std::nullopt;
}

}  // namespace makesounds
