/*
 * Turns float samples into levels in dB and a band's share of energy. Levels are worked out as
 * power and pass through toDb, which gives them one floor, kSilentDb. cueDb sets the range and
 * window, loudestDb slides the window, and rmsDb measures each position.
 */
#include "Measure.h"

#include <algorithm>
#include <cmath>

namespace soundmeasure {

namespace {
constexpr double kTwoPi = 6.283185307179586;
double toDb(double power) { return power > 1e-12 ? 10 * std::log10(power) : kSilentDb; }
}  // namespace

double peakDb(std::span<const float> s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return toDb(double{peak} * peak);
}

double rmsDb(std::span<const float> s) {
    if (s.empty()) return kSilentDb;
    double sum = 0;
    for (float x : s) sum += double{x} * x;
    return toDb(sum / static_cast<double>(s.size()));
}

double loudestDb(std::span<const float> s, size_t from, size_t span, size_t window) {
    double best = kSilentDb;
    // Windows overlap by about three quarters; the minimum of 1 keeps the loop moving when window
    // is under 4.
    const size_t hop = std::max<size_t>(1, window / 4);
    for (size_t at = from; at < from + span && at < s.size(); at += hop)
        best = std::max(best, rmsDb(s.subspan(at, std::min(window, s.size() - at))));
    return best;
}

double bandShare(std::span<const float> s, int rate, double lowHz, double highHz) {
    const size_t n = s.size();
    if (n < 2) return 0;
    std::vector<double> w(n);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        w[i] = s[i] * 0.5 * (1 - std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1)));
        total += w[i] * w[i];
    }
    if (total <= 0) return 0;
    // Bins k / T between the edges, each by Goertzel; Parseval: sum of |X_k|^2 over both
    // halves of the spectrum is n times the energy.
    const double seconds = static_cast<double>(n) / rate;
    double band = 0;
    // With n = 4800 at 48000 Hz, seconds is 0.1, so 200 to 800 Hz is bins 20 to 80.
    for (auto k = static_cast<long>(std::ceil(lowHz * seconds)); k <= static_cast<long>(highHz * seconds); ++k) {
        const double c = 2 * std::cos(kTwoPi * static_cast<double>(k) / static_cast<double>(n));
        double s1 = 0, s2 = 0;
        for (double x : w) {
            const double s0 = x + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        band += s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    // The 2 counts the mirrored half of the spectrum. Bin 0 has no mirror, so the cap keeps the
    // share within 1.
    return std::min(1.0, 2 * band / (static_cast<double>(n) * total));
}

double overEngineDb(double mixDb, double engineDb) {
    // Powers subtract, decibels don't: -10 dB over an engine at -20 dB leaves 0.09, about -10.5
    // dB, so the cue stands 9.5 dB over.
    const double cue = std::pow(10, mixDb / 10) - std::pow(10, engineDb / 10);
    return toDb(cue) - engineDb;
}

double cueDb(std::span<const float> s, size_t start, int rate) {
    const auto window = static_cast<size_t>(kCueWindowSeconds * rate);
    // The last window still ends inside the 200 ms: at 48000 Hz, 9600 - 2400 + 1 gives starts 0 to
    // 7200.
    return loudestDb(s, start, static_cast<size_t>(kCueSeconds * rate) - window + 1, window);
}

std::vector<float> toFloats(std::span<const short> samples, float gain) {
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f * gain;
    return out;
}

}  // namespace soundmeasure
