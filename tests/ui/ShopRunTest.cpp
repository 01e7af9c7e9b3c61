// The shop as a player meets it in level 1: open it from the main menu by pointer, buy a
// Speed step with gems already stored, close it, play, and drive at the bought speed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

// The whole run is headless and scripted, so the trace file is the one witness of what happened:
// sounds as events, tuning, position, flags and store as timed samples.
TEST(ShopRun, BuyASpeedStepFromTheMenuThenDriveWithIt) {
    const auto dataDir = test::tempPath("shop-run-data");
    // A store left by an earlier run would still hold bought Speed steps, and the step 0 and gem
    // checks would start from the wrong numbers.
    std::filesystem::remove_all(dataDir);
    {
        Log log;
        log.setEcho(false);
        // Written into the directory that --data-dir names below, so the run begins with 1000 gems
        // and no step bought.
        Store::open(dataDir, log)->set("Gem", 1000);
    }
    const auto trace = test::tempPath("shop-run.jsonl");
    const auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "ui" / "data" / "shop-level1.json";
    std::vector<std::string> args = {
        "--headless", "--scene-file",   test::meadowFile(), "--as-index",    "1",       "--seconds",   "9",
        "--data-dir", dataDir.string(), "--script",         script.string(), "--trace", trace.string()};
    for (const char* w :
         {"field:PlayerScript.movespeed", "field:PlayerScript.inirotatespeed", "tagged:Player", "object:UpgradeMenu"})
        args.insert(args.end(), {"--watch", w});
    auto r = test::run(args);
    ASSERT_EQ(r.code, 0) << r.err;

    nlohmann::json atOpen, atStart, atEnd, last;
    int upgradeSounds = 0;
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // Event lines are counted and skipped before "t" is read; the other lines are samples of
        // the state.
        if (j.contains("event")) {
            if (j["event"] == "sound" && j["clip"] == "upgrade") ++upgradeSounds;
            continue;
        }
        const double t = j["t"].get<double>();
        // Later samples overwrite earlier ones, so each variable ends up as the last sample at or
        // before its moment: before the purchase, play under way, and one second after that.
        if (t <= 5.5) atOpen = j;
        if (t <= 7.5) atStart = j;
        if (t <= 8.5) atEnd = j;
        last = j;
    }
    EXPECT_EQ(atOpen["watch"]["field:PlayerScript.movespeed"], 150) << "step 0 before the purchase";
    EXPECT_EQ(upgradeSounds, 2);
    EXPECT_EQ(last["store"]["Speed"], 2) << "two taps, two steps: each tap clears the lock, then buys";
    // The first step costs 10 and the second 30, which leaves 960.
    EXPECT_EQ(last["store"]["Gem"], 1000 - 10 - 30);
    EXPECT_EQ(atStart["watch"]["field:PlayerScript.movespeed"], 200);
    EXPECT_EQ(atStart["watch"]["field:PlayerScript.inirotatespeed"], 5.0);
    EXPECT_TRUE(atStart["flags"]["LevelStart"].get<bool>()) << "play was pressed after closing the shop";

    // Full stick ahead for 1 s at factor 200 and 0.02 s steps is 4 units.
    const auto from = atStart["watch"]["tagged:Player"]["position"];
    const auto to = atEnd["watch"]["tagged:Player"]["position"];
    EXPECT_NEAR(to[2].get<double>() - from[2].get<double>(), 4, 0.15);
    EXPECT_NEAR(from[0].get<double>(), 3, 1e-3) << "closing put the vehicle back on its start line";
}

}  // namespace
}  // namespace hr
