// Whether a count grows over the laps of a soak. Levels differ in size and a lap's count varies
// with play (hay pieces come and go with the physics), so no one lap says anything; a leak shows
// as a trend that every level shares. Each level's laps are taken about their own mean, and one
// line is fitted through all of them against the lap's place in the run: a count grows when the
// line rises by more than `minRise` over the run and its slope stands clear of the scatter
// about it (a t value above kTrendT). A level's first visit is left out: it fills caches and
// pools that later visits reuse.
#pragma once

#include <cstddef>
#include <vector>

namespace hr {

inline constexpr double kTrendT = 4;

struct LapCount {
    size_t lap;  // the lap's place in the run
    int level;
    double value;
};

struct Trend {
    double rise = 0;  // of the fitted line from the first judged lap to the last
    double t = 0;     // the slope over its standard error; infinite for a series without scatter
    size_t laps = 0;  // judged
    bool growing = false;
};

Trend trendOverLaps(const std::vector<LapCount>& laps, double minRise);

}  // namespace hr
