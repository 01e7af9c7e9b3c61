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
    {1, "8f67173b6d5b34db"},  {2, "448a1694d306c9be"},  {3, "b73cd4644d0b4082"},  {4, "bb44f9d5900dab7c"},
    {5, "83d603504b6d97f2"},  {6, "f8a487e8a65a985f"},  {7, "270ad1c5a0704897"},  {8, "af6eddb9666fe34f"},
    {9, "d15410754d3a4f80"},  {10, "845e03125d29c9d6"}, {11, "58c0ddc02361f744"}, {12, "feb0e6360da9cf2c"},
    {13, "65aa90c0172eecae"}, {14, "1f730fdfafd38bbb"}, {15, "e4b3fa653ae303bd"}, {16, "93502b4f2d33e48f"},
    {17, "5cceeb203c35f6d7"}, {18, "afbc0543f30041ce"}, {19, "435676de5a755e3c"}, {20, "d7d913a4f297fff1"},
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
