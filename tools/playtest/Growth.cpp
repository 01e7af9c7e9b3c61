#include "Growth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace hr {

Trend trendOverLaps(const std::vector<LapCount>& laps, double minRise) {
    std::map<int, std::vector<const LapCount*>> byLevel;
    for (const LapCount& l : laps) byLevel[l.level].push_back(&l);
    // Each level about its own means, first visits left out.
    std::vector<std::pair<double, double>> centred;
    size_t levels = 0, first = std::numeric_limits<size_t>::max(), last = 0;
    for (auto& [level, visits] : byLevel) {
        if (visits.size() < 3) continue;
        double mx = 0, mv = 0;
        for (size_t i = 1; i < visits.size(); ++i) {
            mx += static_cast<double>(visits[i]->lap);
            mv += visits[i]->value;
            first = std::min(first, visits[i]->lap);
            last = std::max(last, visits[i]->lap);
        }
        const double n = static_cast<double>(visits.size() - 1);
        mx /= n;
        mv /= n;
        for (size_t i = 1; i < visits.size(); ++i)
            centred.emplace_back(static_cast<double>(visits[i]->lap) - mx, visits[i]->value - mv);
        ++levels;
    }
    Trend t;
    t.laps = centred.size();
    if (t.laps < levels + 3) return t;  // too few laps to tell a trend from scatter
    double sxx = 0, sxy = 0;
    for (auto [x, v] : centred) {
        sxx += x * x;
        sxy += x * v;
    }
    if (sxx <= 0) return t;
    const double slope = sxy / sxx;
    double scatter = 0;
    for (auto [x, v] : centred) scatter += (v - slope * x) * (v - slope * x);
    scatter /= static_cast<double>(t.laps - levels - 1);
    // A series without scatter, as exact counts are, grows with any slope; rounding is no scatter.
    const double se = std::sqrt(scatter / sxx);
    t.t = se > 1e-9 * std::max(1.0, std::fabs(slope)) ? slope / se
                                                      : (slope > 0 ? std::numeric_limits<double>::infinity() : 0);
    t.rise = slope * static_cast<double>(last - first);
    t.growing = t.rise > minRise && t.t > kTrendT;
    return t;
}

}  // namespace hr
