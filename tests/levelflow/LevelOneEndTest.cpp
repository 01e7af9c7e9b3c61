// Level 1 won and lost through the headless runner, each from a script a player could have
// played: the trace tells the story of the gate, the fire and the end panels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

struct Trace {
    std::vector<nlohmann::json> samples, events;

    // The first sample at or after `t`.
    const nlohmann::json& at(double t) const {
        for (const auto& s : samples)
            if (s["t"].get<double>() >= t - 1e-6) return s;
        return samples.back();
    }
    // The time of the first sample for which `test` holds, or -1.
    template <class Test>
    double first(Test test) const {
        for (const auto& s : samples)
            if (test(s)) return s["t"].get<double>();
        return -1;
    }
    int count(const std::string& event, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const auto& e : events) n += e["event"] == event && e.value(key, "") == value;
        return n;
    }
    std::vector<double> times(const std::string& event, const std::string& key, const std::string& value) const {
        std::vector<double> out;
        for (const auto& e : events)
            if (e["event"] == event && e.value(key, "") == value) out.push_back(e["t"].get<double>());
        return out;
    }
};

Trace play(const std::string& script, double seconds, const std::vector<std::string>& watches) {
    auto trace = test::tempPath(script + ".jsonl");
    auto path = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "levelflow" / "data" / script;
    std::vector<std::string> args = {"--headless",  "--scene-file", test::meadowFile(),      "--as-index",
                                     "1",           "--seconds",    std::to_string(seconds), "--script",
                                     path.string(), "--trace",      trace.string()};
    for (const std::string& w : watches) args.insert(args.end(), {"--watch", w});
    auto r = test::run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    Trace t;
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        (j.contains("event") ? t.events : t.samples).push_back(std::move(j));
    }
    return t;
}

int stored(const nlohmann::json& s, const char* key) { return s["store"][key].get<int>(); }
bool flag(const nlohmann::json& s, const char* name) { return s["flags"][name].get<bool>(); }
double panelY(const nlohmann::json& s, const char* panel) {
    return s["watch"][std::string("object:") + panel]["anchoredPosition"][1].get<double>();
}

TEST(LevelOneEnd, CutUnloadSellAndPayAtTheGateWinsAndTurnsTheRestIntoGems) {
    const Trace t = play("win-level1.json", 36,
                         {"object:GatePrice", "object:Cash", "object:LCTop", "object:LFTop", "object:LC Gems"});
    ASSERT_FALSE(t.samples.empty());
    auto price = [](const nlohmann::json& s) {
        return std::stoi(s["watch"]["object:GatePrice"]["text"].get<std::string>());
    };

    const double full = t.first([](const auto& s) { return stored(s, "Grass") == 20; });
    const double sold = t.first([](const auto& s) { return stored(s, "Cash") > 0; });
    const double paying = t.first([&](const auto& s) { return price(s) < 10; });
    const double won = t.first([](const auto& s) { return flag(s, "LevelDone"); });
    ASSERT_GT(full, 0) << "the trailer filled";
    ASSERT_GT(sold, full) << "the hay was sold";
    ASSERT_GT(paying, sold) << "then paid at the gate";
    ASSERT_GT(won, paying);
    EXPECT_EQ(stored(t.at(sold), "Grass"), 0) << "unloaded before the sale";
    const int cash = stored(t.at(sold), "Cash");
    EXPECT_GE(cash, 10);

    // One unit per token while the price counts down; the level is won once it reads 0.
    int lastPrice = 10;
    for (const auto& s : t.samples) {
        double time = s["t"].get<double>();
        if (time < paying || time > won) continue;
        EXPECT_EQ(stored(s, "Cash"), cash - (10 - price(s))) << time;
        EXPECT_LE(lastPrice - price(s), 1) << "at most one unit a frame, at " << time;
        lastPrice = price(s);
        if (price(s) < 10 && price(s) > 0) {
            EXPECT_FALSE(s["watch"]["object:Cash"].is_null()) << "a token is in the air at " << time;
        }
    }
    EXPECT_EQ(price(t.at(won)), 0);
    EXPECT_NEAR(won - t.first([&](const auto& s) { return price(s) == 0; }), 0.1, 0.04);
    EXPECT_GE(t.count("haptic", "pattern", "success"), 1);
    EXPECT_EQ(t.count("sound", "clip", "victory"), 1);
    EXPECT_EQ(t.count("sound", "clip", "defeat"), 0);

    // The complete panel: "Level" stored, the panel in, the rest of the cash turned into gems.
    const int left = stored(t.at(won), "Cash") + stored(t.at(won), "Grass");
    const auto& end = t.samples.back();
    EXPECT_EQ(stored(end, "Level"), 1);
    EXPECT_EQ(panelY(end, "LCTop"), 0);
    EXPECT_GT(panelY(end, "LFTop"), 0) << "the failed panel stays out";
    EXPECT_EQ(stored(end, "Gem"), left);
    EXPECT_EQ(stored(end, "Cash") + stored(end, "Grass"), 0);
    EXPECT_EQ(end["watch"]["object:LC Gems"]["text"], std::to_string(left));
    for (const auto& s : t.samples)
        if (s["t"].get<double>() > won) {
            EXPECT_EQ(stored(s, "Gem") + stored(s, "Cash") + stored(s, "Grass"), left) << s["t"];
        }
    EXPECT_EQ(t.count("loop", "source", "CollectLoop"), 2) << "the coin loop on, then off";
    EXPECT_FALSE(flag(end, "LevelFailed"));
}

TEST(LevelOneEnd, ThreeFireContactsSmokeSmokeMoreExplodeAndShowTheFailedPanel) {
    const Trace t = play("lose-level1.json", 26, {"object:LFTop", "object:LCTop", "object:LF Gems"});
    ASSERT_FALSE(t.samples.empty());

    const double smoking = t.first([](const auto& s) { return s["flags"]["onfire"] == 2; });
    const double more = t.first([](const auto& s) { return s["flags"]["onfire"] == 3; });
    const double exploded = t.first([](const auto& s) { return s["flags"]["onfire"] == 4; });
    ASSERT_GT(smoking, 0);
    // Each step uses up the contact; the next one comes from a timer that finds a fresh entry.
    ASSERT_GT(more, smoking);
    ASSERT_GT(exploded, more);
    EXPECT_EQ(t.first([](const auto& s) { return flag(s, "LevelFailed"); }), exploded);
    EXPECT_TRUE(flag(t.at(exploded), "GameOver"));

    // Smoke sound and heavy impact for the first two steps only; the third is the explosion.
    const std::vector<double> smoke = t.times("sound", "clip", "smoke"), heavy = t.times("haptic", "pattern", "heavy");
    ASSERT_EQ(smoke.size(), 2u);
    ASSERT_EQ(heavy.size(), 2u);
    EXPECT_NEAR(smoke[0], smoking, 0.02);
    EXPECT_NEAR(smoke[1], more, 0.02);
    EXPECT_EQ(t.count("sound", "clip", "explosion"), 1);
    EXPECT_NEAR(t.times("sound", "clip", "explosion").at(0), exploded, 0.02);
    EXPECT_EQ(t.count("haptic", "pattern", "failure"), 1);
    EXPECT_EQ(t.count("sound", "clip", "defeat"), 1);

    // The failed panel slides in; "Level" is left alone and what was aboard becomes gems.
    const int left = stored(t.at(exploded), "Cash") + stored(t.at(exploded), "Grass");
    const auto& end = t.samples.back();
    EXPECT_GT(panelY(t.at(exploded + 1), "LFTop"), 0);
    EXPECT_EQ(panelY(end, "LFTop"), 0);
    EXPECT_GT(panelY(end, "LCTop"), 0);
    EXPECT_EQ(stored(end, "Level"), 0);
    EXPECT_EQ(stored(end, "Gem"), left);
    EXPECT_EQ(end["watch"]["object:LF Gems"]["text"], std::to_string(left));
    EXPECT_FALSE(flag(end, "LevelDone"));
}

}  // namespace
}  // namespace hr
