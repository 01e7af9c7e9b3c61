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
    {1, "6296a81a779d8191"},  {2, "82158bdcb9cf949b"},  {3, "7bab454c6b379fef"},  {4, "45a674950de9503d"},
    {5, "c91d91e19bcbd9e7"},  {6, "82387015f47db2d9"},  {7, "f4637605a3a9140a"},  {8, "8946755e9a4e4f2b"},
    {9, "4bc8e16cf4f64339"},  {10, "b82a3a1608a4548a"}, {11, "d92133b92c9a9e2b"}, {12, "802426a491b0c440"},
    {13, "3be30ad36f1887e6"}, {14, "00e38f44ed906aaf"}, {15, "165bbb79aa4c1f5e"}, {16, "841c9cff948aef53"},
    {17, "eef3aa9834d5222c"}, {18, "fb4897882acdf4b1"}, {19, "03bfb5d51f07159d"}, {20, "dcd482aa87725ef0"},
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
