// The soak's judgement of growth, on series shaped like its laps: twenty levels of different
// sizes visited in turn, counts that vary from lap to lap, with and without a leak.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "Growth.h"

namespace hr {
namespace {

constexpr int kLevels = 20, kPasses = 10;

// lap, level, lap-to-lap noise in [-1, 1) -> the lap's count.
using Shape = std::function<double(size_t lap, int level, double noise)>;

std::vector<LapCount> laps(const Shape& shape, int passes = kPasses) {
    uint64_t state = 12345;
    std::vector<LapCount> out;
    for (int pass = 0; pass < passes; ++pass)
        for (int level = 1; level <= kLevels; ++level) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const double noise = static_cast<double>(state >> 11) / static_cast<double>(uint64_t{1} << 53) * 2 - 1;
            const size_t lap = out.size();
            out.push_back({lap, level, shape(lap, level, noise)});
        }
    return out;
}

// Levels hold 1100 to 2000 objects at their peak; hay varies a lap's peak by up to 40.
double level(int l) { return 1100 + 45.0 * l; }

TEST(SoakGrowth, ATrendSharedByTheLevelsIsGrowthAndVariationIsNot) {
    struct Case {
        const char* name;
        Shape shape;
        double minRise;
        bool growing;
    };
    const Case cases[] = {
        {"flat, noisy", [](size_t, int l, double n) { return level(l) + 40 * n; }, 10, false},
        {"flat, exact", [](size_t, int l, double) { return level(l) - 60; }, 1, false},
        {"leaking a fifth of an object a lap, noisy",
         [](size_t lap, int l, double n) { return level(l) + 40 * n + 0.2 * static_cast<double>(lap); }, 10, true},
        {"leaking an object every 20 laps, exact",
         [](size_t lap, int l, double) { return level(l) + static_cast<double>(lap / 20); }, 1, true},
        {"first visits fill the pools",
         [](size_t lap, int l, double n) { return level(l) + 40 * n - (lap < kLevels ? 150 : 0); }, 10, false},
        {"one lap far above the rest",
         [](size_t lap, int l, double n) { return level(l) + 40 * n + (lap == 150 ? 400 : 0); }, 10, false},
        {"drifting less than the least rise that counts",
         [](size_t lap, int l, double) { return level(l) + 0.01 * static_cast<double>(lap); }, 10, false},
    };
    for (const Case& c : cases) {
        const Trend t = trendOverLaps(laps(c.shape), c.minRise);
        EXPECT_EQ(t.growing, c.growing) << c.name << ": rise " << t.rise << ", t " << t.t;
        EXPECT_EQ(t.laps, static_cast<size_t>(kLevels * (kPasses - 1))) << c.name;
    }
}

TEST(SoakGrowth, OnePassThroughTheLevelsJudgesNothing) {
    const Trend t = trendOverLaps(laps([](size_t lap, int, double) { return static_cast<double>(lap); }, 2), 1);
    EXPECT_FALSE(t.growing) << "each level seen once after its first visit is no series";
}

}  // namespace
}  // namespace hr
