// Level 1 played by the headless runner: over the west field, into the barn's unloading zone,
// a stop there, then into the coin-sale zone. The trace's stored "Grass" and "Cash", the hay
// pieces in the scene and the soft impacts (one per delivery, one per sale) tell the story of
// the hay.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

struct Sample {
    double t;
    int grass, cash, cut, pieces;
};

struct Harvest {
    std::vector<Sample> samples;
    std::vector<double> softImpacts;
    std::vector<nlohmann::json> sounds;
    int count(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [&](const nlohmann::json& j) { return j["clip"] == clip; }));
    }
};

Harvest read(const std::string& trace) {
    Harvest out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.value("pattern", "") == "soft") out.softImpacts.push_back(j["t"].get<double>());
        if (j.value("event", "") == "sound") out.sounds.push_back(j);
        if (!j.contains("watch")) continue;
        out.samples.push_back({j["t"].get<double>(), j["store"]["Grass"].get<int>(), j["store"]["Cash"].get<int>(),
                               j["watch"]["tag:CollectedGrass"].get<int>(), j["watch"]["tag:RedHay"].get<int>()});
    }
    return out;
}

const Sample& at(const std::vector<Sample>& s, double t) {
    for (const Sample& x : s)
        if (x.t >= t - 1e-6) return x;
    return s.back();
}

TEST(HarvestRun, CutHayIsCarriedToTheBarnUnloadedAndSoldForCash) {
    auto trace = test::tempPath("harvest-level1.jsonl");
    auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "vehicle" / "data" / "harvest-level1.json";
    auto r = test::run({"--headless", "--scene-file", test::meadowFile(), "--as-index", "1", "--seconds", "20",
                        "--script", script.string(), "--trace", trace.string(), "--watch", "tag:CollectedGrass",
                        "--watch", "tag:RedHay"});
    ASSERT_EQ(r.code, 0) << r.err;
    Harvest run = read(test::readAll(trace));
    const auto& s = run.samples;
    ASSERT_FALSE(s.empty());

    int peak = 0, cashBeforeUnloading = -1;
    double full = -1, unloading = -1, unloaded = -1, sold = -1;
    for (const Sample& x : s) {
        peak = std::max(peak, x.grass);
        if (full < 0 && x.grass == 20) full = x.t;
        if (full >= 0 && unloading < 0 && x.grass < 20) unloading = x.t;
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
    ASSERT_GE(full, 0);
    EXPECT_GT(s.back().cut, 20) << "cutting goes on while the trailer is full";
    EXPECT_GT(unloaded, full);
    EXPECT_EQ(cashBeforeUnloading, 0) << "cash comes only from the sale";
    EXPECT_GT(sold, unloaded);
    for (const Sample& x : s) {
        if (x.t < sold) continue;
        EXPECT_EQ(x.cash, 20) << "sold at once, one cash per piece, at t = " << x.t;
    }
    EXPECT_EQ(s.back().grass, 0);

    // Each stored unit is a piece of its own aboard: the 20 deliveries take 20 pieces out of the
    // scene (each 1 s after it reached the barn), while nothing new is cut.
    const Sample& before = at(s, unloading - 0.05);
    const Sample& after = at(s, unloaded + 1.1);
    ASSERT_LT(after.t, sold);
    EXPECT_EQ(after.cut, before.cut);
    EXPECT_EQ(before.pieces - after.pieces, 20);
    auto impacts = [&](double from, double to) {
        return std::count_if(run.softImpacts.begin(), run.softImpacts.end(),
                             [&](double t) { return t >= from && t <= to; });
    };
    EXPECT_EQ(impacts(unloading - 0.05, unloaded), 20) << "one per delivery";
    EXPECT_EQ(impacts(unloaded + 0.1, s.back().t), 1) << "one drive into the sale zone is one sale";

    // Every action is heard: a rustle per patch cut, a bale per piece landing, "Full" once as
    // the trailer fills, a pop per piece handed over, a run of coins at the sale.
    EXPECT_EQ(run.count("cut"), s.back().cut);
    EXPECT_EQ(run.count("bale"), 20);
    EXPECT_EQ(run.count("full"), 1);
    EXPECT_EQ(run.count("unload"), 20);
    EXPECT_EQ(run.count("coin"), 20) << "one for each coin sold";
    std::vector<double> cutPitches;
    for (const auto& j : run.sounds) {
        const double t = j["t"].get<double>();
        if (j["clip"] == "full") {
            EXPECT_NEAR(t, full, 0.1);
        } else if (j["clip"] == "bale") {
            EXPECT_GT(j.value("delay", 0.0), 0) << "heard as it lands";
        } else if (j["clip"] == "coin") {
            EXPECT_GE(t, sold - 0.1);
        } else if (j["clip"] == "cut") {
            cutPitches.push_back(j.value("pitch", 1.0));
        }
    }
    std::sort(cutPitches.begin(), cutPitches.end());
    EXPECT_GT(std::unique(cutPitches.begin(), cutPitches.end()) - cutPitches.begin(), 10) << "no machine gun";
}

}  // namespace
}  // namespace hr
