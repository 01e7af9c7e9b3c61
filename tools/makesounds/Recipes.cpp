#include "Recipes.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace makesounds {

namespace {

// Applied to every clip after mixing, so amplitudes in the recipes set the balance between layers,
// not the final loudness.
constexpr float kPeak = 0.85f;

// Note frequencies used below.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, C7 = 2093.0;
constexpr double G4 = 392.0, Fs4 = 369.99, F4 = 349.23, E4 = 329.63;

// A diesel at idle: a low body, a buzz of harmonics up to the mids and a chugging band of
// noise, so a phone's small speaker (nothing much under 300 Hz) still carries it. Every
// partial makes whole cycles in the clip; the noise is crossfaded.
void engineHum(Synth& s, double len) {
    for (auto [hz, amp] : {std::pair{45.0, 0.2f}, {90.0, 0.15f}, {135.0, 0.08f}})
        s.add({.start = 0, .length = len, .fromHz = hz, .toHz = hz, .amplitude = amp, .attack = 0});
    for (int n = 5; n <= 17; ++n) {  // the buzz: harmonics of 45 Hz from 225 to 765 Hz
        const double hz = 45.0 * n;
        s.add({.start = 0, .length = len, .fromHz = hz, .toHz = hz, .amplitude = 1.0f / n, .attack = 0});
    }
    s.addBandNoise(0, len, 0.5f, 250, 800, 0, 0, 1);
    s.tremolo(15, 0.3f);  // the firing strokes
}

void collect(Synth& s, double len) {
    s.add({.length = len, .fromHz = 420, .toHz = 1250, .amplitude = 0.8f, .attack = 0.004, .decay = 0.05});
    s.add({.length = len, .fromHz = 840, .toHz = 2500, .amplitude = 0.2f, .attack = 0.004, .decay = 0.04});
}

// A small bright bell: two quick notes a fourth apart with a glassy partial.
void coin(Synth& s, double len) {
    constexpr double B6 = 1975.5, E7 = 2637.0;
    s.add({.length = 0.07, .fromHz = B6, .toHz = B6, .amplitude = 0.5f, .attack = 0.001, .decay = 0.04});
    for (auto [hz, amp] : {std::pair{E7, 0.6f}, {E7 * 2.76, 0.12f}, {E7 * 0.5, 0.15f}})
        s.add({.start = 0.06,
               .length = len - 0.06,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = amp,
               .attack = 0.001,
               .decay = 0.07});
}

void cashRegister(Synth& s, double len) {
    // The drawer's clack, then the bell.
    s.addBandNoise(0, 0.06, 0.8f, 1500, 6000, 0.001, 0.012, 11);
    s.addBandNoise(0.04, 0.05, 0.5f, 600, 2500, 0.001, 0.01, 12);
    for (auto [hz, amp] : {std::pair{C7, 0.5f}, {C7 * 2.76, 0.15f}, {C7 * 1.5, 0.25f}})
        s.add({.start = 0.08,
               .length = len - 0.08,
               .fromHz = hz,
               .toHz = hz,
               .amplitude = amp,
               .attack = 0.001,
               .decay = 0.12});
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

// A sharp crack in the mids first (what a phone's speaker plays), the blast's body and the
// low thud under it, then debris falling.
void explosion(Synth& s, double len) {
    s.addBandNoise(0, 0.3, 1.0f, 900, 5000, 0.001, 0.05, 40);
    s.addBandNoise(0, len, 0.8f, 150, 1500, 0.004, 0.3, 41);
    s.add({.length = len, .fromHz = 80, .toHz = 30, .amplitude = 0.7f, .attack = 0.003, .decay = 0.25});
    s.addCrackles(0.15, len - 0.3, 25, 0.3f, 1500, 6000, 42);
}

// A soft roar with crackles; made longer and crossfaded so it loops seamlessly.
void fire(Synth& s, double len) {
    s.addNoise(0, len, 0.35f, 500, 0, 0, 51);
    s.addCrackles(0, len, 80, 0.25f, 1500, 5000, 52);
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

// A choking puff with a knock under it.
void smoke(Synth& s, double len) {
    s.addBandNoise(0, len, 0.9f, 300, 2500, 0.03, 0.12, 71);
    s.add({.length = 0.2, .fromHz = 140, .toHz = 70, .amplitude = 0.6f, .attack = 0.002, .decay = 0.05});
}

// A swish of grass: high rustle, a lower brush just after, a little body.
void cut(Synth& s, double len) {
    s.addBandNoise(0, len, 0.8f, 1800, 7000, 0.004, 0.035, 81);
    s.addBandNoise(0.03, len - 0.03, 0.5f, 700, 3000, 0.004, 0.03, 82);
    s.add({.length = 0.06, .fromHz = 260, .toHz = 180, .amplitude = 0.25f, .attack = 0.002, .decay = 0.02});
}

// A bale landing on boards: a soft thump and the straw.
void bale(Synth& s, double len) {
    s.add({.length = len, .fromHz = 170, .toHz = 95, .amplitude = 0.8f, .attack = 0.002, .decay = 0.04});
    s.addBandNoise(0, len, 0.5f, 600, 3500, 0.001, 0.03, 91);
}

// Two notes down, square and insistent: the trailer is full.
void full(Synth& s, double len) {
    constexpr double A5 = 880.0, E5b = 659.25;
    s.add({.length = 0.14, .fromHz = A5, .toHz = A5, .amplitude = 0.5f, .wave = Wave::Square, .attack = 0.004});
    s.add({.start = 0.17,
           .length = len - 0.17,
           .fromHz = E5b,
           .toHz = E5b,
           .amplitude = 0.5f,
           .wave = Wave::Square,
           .attack = 0.004,
           .decay = 0.15});
}

// A piece handed over: a round, rising pop.
void unload(Synth& s, double len) {
    s.add({.length = len, .fromHz = 520, .toHz = 1150, .amplitude = 0.7f, .attack = 0.002, .decay = 0.035});
    s.add({.length = len, .fromHz = 1560, .toHz = 3450, .amplitude = 0.15f, .attack = 0.002, .decay = 0.02});
}

// Grass burning nearby: mostly crackles, over a low hiss. Crossfaded to loop.
void crackle(Synth& s, double len) {
    s.addBandNoise(0, len, 0.15f, 300, 1500, 0, 0, 101);
    s.addCrackles(0, len, 220, 0.35f, 1500, 8000, 102);
    s.addCrackles(0, len, 60, 0.3f, 400, 1500, 103);
}

// Heat striking the vehicle: a heavy knock and a metal clank.
void hurt(Synth& s, double len) {
    s.add({.length = len, .fromHz = 120, .toHz = 55, .amplitude = 0.8f, .attack = 0.002, .decay = 0.1});
    for (auto [hz, amp, decay] : {std::tuple{430.0, 0.35f, 0.15}, {1130.0, 0.25f, 0.1}, {1870.0, 0.15f, 0.07}})
        s.add({.length = len, .fromHz = hz, .toHz = hz, .amplitude = amp, .attack = 0.001, .decay = decay});
    s.addBandNoise(0, 0.08, 0.5f, 500, 4000, 0.001, 0.02, 111);
}

struct Recipe {
    // Must equal the clip's name exactly; a name without a recipe yields no samples.
    std::string_view clip;
    void (*make)(Synth&, double length);
    bool periodic;  // loops by construction; other looping clips are crossfaded
};

constexpr Recipe kRecipes[] = {
    {"engine_hum", engineHum, false},
    {"collect", collect, false},
    {"coin", coin, false},
    {"cash_register", cashRegister, false},
    {"click", click, false},
    {"upgrade", upgrade, false},
    {"explosion", explosion, false},
    {"fire", fire, false},
    {"victory", victory, false},
    {"defeat", defeat, false},
    {"smoke", smoke, false},
    {"cut", cut, false},
    {"bale", bale, false},
    {"full", full, false},
    {"unload", unload, false},
    {"crackle", crackle, false},
    {"hurt", hurt, false},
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
