#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace hr {

Limiter::Limiter(int rate, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : ceiling_(ceiling),
      lookahead_(std::max(1, static_cast<int>(std::lround(lookaheadSeconds * static_cast<float>(rate))))),
      release_(std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate)))),
      delayed_(static_cast<size_t>(lookahead_), 0.0f),
      held_(static_cast<size_t>(lookahead_), 1.0f),
      heldSum_(lookahead_) {}

float Limiter::push(float x) {
    // The gain this sample needs, and the least any sample in the look-ahead window needs.
    const float a = std::abs(x);
    const float needed = a > ceiling_ ? ceiling_ / a : 1.0f;
    while (!mins_.empty() && mins_.back().second >= needed) mins_.pop_back();
    mins_.emplace_back(n_, needed);
    while (mins_.front().first < n_ - lookahead_) mins_.pop_front();

    // Down at once to what the window needs, back up slowly.
    envelope_ = std::min(mins_.front().second, 1 - (1 - envelope_) * release_);
    // Averaged over the window: every value averaged already covers the sample going out, so
    // the average never lets it above the ceiling, and the fall is a ramp rather than a step.
    const size_t slot = static_cast<size_t>(n_ % lookahead_);
    heldSum_ += envelope_ - held_[slot];
    held_[slot] = envelope_;
    const float gain = static_cast<float>(heldSum_ / lookahead_);

    const float out = delayed_[slot] * gain;
    delayed_[slot] = x;
    ++n_;
    lowest_ = std::min(lowest_, gain);
    // Rounding in the running sum must not let a sample through above the ceiling.
    return std::clamp(out, -ceiling_, ceiling_);
}

float Limiter::takeLowestGain() { return std::exchange(lowest_, 1.0f); }

}  // namespace hr
