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
    {1, "f5cd3ce4fb771bfa"},  {2, "60f34dfab9a9e4fe"},  {3, "901e7894768369cb"},  {4, "f851cda8fbb53498"},
    {5, "04d48c606ecaa138"},  {6, "87695300047294f2"},  {7, "f5c80480a6904d1c"},  {8, "c5bef8d0b37877b3"},
    {9, "fa3d35dae7eaeb1d"},  {10, "6a8467ef88f68362"}, {11, "c4411f43d29b8acf"}, {12, "b23985fe94137e40"},
    {13, "65bdced618f9f4b7"}, {14, "611ef28d5556bc4d"}, {15, "bac769979b98dedb"}, {16, "08b4e05bfc8fe0d8"},
    {17, "ebdff9c70cf64a87"}, {18, "d192ad7cbe4d70f2"}, {19, "c6334729618e1eda"}, {20, "19bb6786e6826fe1"},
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
