// The autoplayer wins every level of the scene list in order, from an empty store, within the
// time the table gives each; a level that cannot be won makes the run fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "LevelRun.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::kScenes;

// Game seconds to win each level, from its first load: the limits of docs/levels.md (twice the
// measured run, plus 30 s).
const std::map<int, double> kLimits = {
    {1, 80},   {2, 110},  {3, 90},   {4, 100},  {5, 90},   {6, 130},  {7, 100},  {8, 100},  {9, 110},  {10, 110},
    {11, 130}, {12, 120}, {13, 110}, {14, 140}, {15, 150}, {16, 110}, {17, 130}, {18, 130}, {19, 150}, {20, 150},
};

int levelCount() {
    std::ifstream in(kScenes / "scenes.json");
    return static_cast<int>(nlohmann::json::parse(in)["scenes"].size()) - 1;  // index 0 is the loading scene
}

CommandLine fromScene(int scene) {
    CommandLine cmd;
    cmd.scene = scene;
    return cmd;
}

std::string describe(const std::vector<test::LevelResult>& results) {
    std::string s;
    for (const test::LevelResult& r : results)
        s += "level " + std::to_string(r.level) + ": " +
             (r.wonAfter ? "won after " + std::to_string(*r.wonAfter) + " s" : std::string("not won")) +
             (r.losses ? ", " + std::to_string(r.losses) + " lost" : "") + "\n";
    return s;
}

TEST(Autoplay, WinsEveryLevelInOrderWithinItsTime) {
    const int levels = levelCount();
    ASSERT_EQ(static_cast<int>(kLimits.size()), levels) << "a time limit for every level of the scene list";
    std::string error;
    const auto results = test::playLevels(
        fromScene(1), levels, [](int level) { return kLimits.at(level); }, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(static_cast<int>(results.size()), levels) << describe(results);
    for (const test::LevelResult& r : results) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_TRUE(r.wonAfter) << describe(results);
    }
    std::cout << describe(results);
}

TEST(Autoplay, ALevelOutOfReachIsReportedNotWon) {
    CommandLine cmd;
    cmd.sceneFile = test::levelAtPrice("level01.json", 99999).string();
    cmd.asIndex = 1;
    std::string error;
    const auto results = test::playLevels(
        cmd, 1, [](int) { return 90.0; }, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].wonAfter) << describe(results);
}

TEST(Autoplay, CommandLineTakesItForHeadlessAndWindowOnly) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay"}, true},
        {{"--autoplay"}, true},
        {{"--headless", "--autoplay", "--script", "s.json"}, false},
        {{"--screenshot", "f.png", "--frames", "1", "--autoplay"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cmd = parseCommandLine(c.args, error);
        EXPECT_EQ(cmd.has_value(), c.accepted) << c.args.back() << ": " << error;
        if (cmd) {
            EXPECT_TRUE(cmd->autoplay);
        }
    }
}

}  // namespace
}  // namespace hr
