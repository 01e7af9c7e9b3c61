// Level 1 played by the headless runner: over the west field, into the barn's unloading zone,
// a stop there, then into the coin-sale zone. The trace's stored "Grass" and "Cash" tell the
// story of the hay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

// One watched moment of the trace: its time, the stored hay and cash, and how many patches carry
// the CollectedGrass tag.
struct Sample {
    double t;
    int grass, cash, cut;
};

// Reads the trace as one JSON object per line, keeping file order, which the test relies on to
// find the first time of each event. Lines without "watch" are skipped; a watch line lacking one
// of the counts makes get throw and so fails the test.
std::vector<Sample> samples(const std::string& trace) {
    std::vector<Sample> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (!j.contains("watch")) continue;
        out.push_back({j["t"].get<double>(), j["store"]["Grass"].get<int>(), j["store"]["Cash"].get<int>(),
                       j["watch"]["tag:CollectedGrass"].get<int>()});
    }
    return out;
}

TEST(HarvestRun, CutHayIsCarriedToTheBarnUnloadedAndSoldForCash) {
    auto trace = test::tempPath("harvest-level1.jsonl");
    auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "cargo" / "data" / "harvest-level1.json";
    auto r = test::run({"--headless", "--scene", "1", "--seconds", "20", "--script", script.string(), "--trace",
                        trace.string(), "--watch", "tag:CollectedGrass"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto s = samples(test::readAll(trace));
    ASSERT_FALSE(s.empty());

    // -1 means not seen yet, for the times as well as for the cash.
    int peak = 0, cashBeforeUnloading = -1;
    double full = -1, unloaded = -1, sold = -1;
    for (const Sample& x : s) {
        peak = std::max(peak, x.grass);
        if (full < 0 && x.grass == 20) full = x.t;
        // An empty trailer counts as unloaded only after a full one; otherwise the zero load at
        // the start would match.
        if (full >= 0 && unloaded < 0 && x.grass == 0) {
            unloaded = x.t;
            cashBeforeUnloading = x.cash;
        }
        if (sold < 0 && x.cash > 0) sold = x.t;
        if (x.t < 3) {
            EXPECT_EQ(x.cut, 0) << "nothing is cut before the vehicle moves";
        }
    }
    EXPECT_EQ(peak, 20) << "the trailer's capacity";
    // Fatal, because without a full load the unloading time stays -1 too.
    ASSERT_GE(full, 0);
    EXPECT_GT(s.back().cut, 20) << "cutting goes on while the trailer is full";
    EXPECT_GT(unloaded, full);
    // Also fails if the hay was never unloaded, as the value is then still -1.
    EXPECT_EQ(cashBeforeUnloading, 0) << "cash comes only from the sale";
    EXPECT_GT(sold, unloaded);
    for (const Sample& x : s) {
        // Checked from the first sample with cash on, so a payment trickling in, say 5 and then
        // 20, would fail.
        if (x.t < sold) continue;
        EXPECT_EQ(x.cash, 20) << "sold at once, one cash per piece, at t = " << x.t;
    }
    EXPECT_EQ(s.back().grass, 0);
}

}  // namespace
}  // namespace hr
