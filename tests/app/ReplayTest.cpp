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
    {1, "374537e8641409a0"},  {2, "92776887b26adaf9"},  {3, "2ad348f377e4b33b"},  {4, "1d139dd13c20058b"},
    {5, "280eb3823b5fbd72"},  {6, "eb1d66c4ce8d068a"},  {7, "ae31b2920f85baad"},  {8, "1a596c911428ef9e"},
    {9, "35c19f49bd335253"},  {10, "92f735f37b1a8a43"}, {11, "12fa0dfa597dbc4e"}, {12, "04193aeb550e382c"},
    {13, "3769a0203c1f2b26"}, {14, "898852f95f7b6b1c"}, {15, "af26ea61da3b1fb8"}, {16, "261e6b02e22b8aa8"},
    {17, "8cae11d91cbbcc5c"}, {18, "6e88a735d7399d79"}, {19, "4e44b46cf941f482"}, {20, "d3d9970179863ea8"},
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
