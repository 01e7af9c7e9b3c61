// The same seed and script give the same game: every level file, played three times from the
// same script, writes byte-identical traces and ends on the same state hash, pinned below.
#include <gtest/gtest.h>

#include <set>

#include "RunnerSupport.h"
#include "platform/content/SceneList.h"

namespace hr {
namespace {

using test::dataFile;
using test::readAll;
using test::run;
using test::tempPath;

constexpr const char* kSeconds = "30";

test::RunResult play(int scene, const std::filesystem::path& trace) {
    return run({"--headless", "--scene", std::to_string(scene), "--seconds", kSeconds, "--script",
                dataFile("replay.json").string(), "--seed", "3", "--trace", trace.string(), "--watch", "tagged:Player",
                "--watch", "tag:Grass", "--watch", "tag:Hay"});
}

// The first scene index of every level file in the game's scene list.
std::vector<int> levelScenes() {
    SceneList list;
    EXPECT_EQ(list.load(std::filesystem::path(HR_SOURCE_DIR) / "content/scenes/scenes.json"), "");
    std::set<std::filesystem::path> seen;
    std::vector<int> scenes;
    for (int i = 1; i < list.count(); ++i)
        if (seen.insert(list.path(i)).second) scenes.push_back(i);
    return scenes;
}

TEST(Replay, EveryLevelRepeatsByteForByte) {
    const std::vector<int> scenes = levelScenes();
    ASSERT_FALSE(scenes.empty());
    for (int scene : scenes) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        std::string first;
        for (int runNumber = 0; runNumber < 3; ++runNumber) {
            auto trace = tempPath("replay-" + std::to_string(runNumber) + ".jsonl");
            test::RunResult r = play(scene, trace);
            ASSERT_EQ(r.code, 0) << r.err;
            if (runNumber == 0) {
                first = readAll(trace);
                EXPECT_NE(first.find("\"Grass\":"), std::string::npos);
            } else {
                EXPECT_TRUE(readAll(trace) == first) << "run " << runNumber << " differs from the first";
            }
        }
    }
}

// Play changes these: when a change of the game means to change play, check the new play and
// write down the new hash. One entry per level, by scene index.
const std::pair<int, const char*> kPinned[] = {
    {1, "415a7c8b1823d1f9"},  {2, "e6f559db4d4c3e0f"},  {3, "25ac777ef4756297"},  {4, "a96bf72cff643353"},
    {5, "405b4c86d0afe489"},  {6, "85030262366a15fa"},  {7, "49fe640f634ebe6b"},  {8, "480cd8846d37356e"},
    {9, "7f85fb4dc9764689"},  {10, "1abf4e027b5d22ed"}, {11, "e51d11fa96b0b288"}, {12, "8c1bcc0094ceb328"},
    {13, "6a70863c5e377d93"}, {14, "444a97439536c777"}, {15, "c10f292cd651c501"}, {16, "7739d74eefc1ab12"},
    {17, "68d1b5692c7d5ea8"}, {18, "07ed7c121d66bb2b"}, {19, "8aa2be1f789df31c"}, {20, "e9464435c2086d53"},
};

TEST(Replay, EndsOnThePinnedStateHash) {
    EXPECT_EQ(std::size(kPinned), levelScenes().size()) << "a pinned hash for every level";
    for (auto [scene, hash] : kPinned) {
        test::RunResult r = play(scene, tempPath("pinned.jsonl"));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, std::string("state ") + hash + "\n") << "scene " << scene;
    }
}

}  // namespace
}  // namespace hr
