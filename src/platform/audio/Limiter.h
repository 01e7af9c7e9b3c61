// A look-ahead peak limiter: whatever comes in, nothing goes out above the ceiling, and the
// gain falls smoothly just before a peak arrives rather than at it (no click), then recovers.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace hr {

class Limiter {
public:
    // ceiling: the loudest sample let through (1 is full scale).
    Limiter(int rate, float ceiling, float lookaheadSeconds = 0.0015f, float releaseSeconds = 0.12f);

    // Takes one sample and gives back the one `latency()` samples before it, limited.
    float push(float x);
    int latency() const { return lookahead_; }
    // The lowest gain applied since the last call, for measuring (1 when nothing was limited).
    float takeLowestGain();

private:
    float ceiling_;
    int lookahead_;
    float release_;  // per-sample recovery factor of the gain's distance from 1
    int64_t n_ = 0;
    std::vector<float> delayed_;                  // the last lookahead_ inputs
    std::deque<std::pair<int64_t, float>> mins_;  // sliding minimum of the needed gain
    std::vector<float> held_;                     // the last lookahead_ envelope values
    double heldSum_;
    float envelope_ = 1;
    float lowest_ = 1;
};

}  // namespace hr
