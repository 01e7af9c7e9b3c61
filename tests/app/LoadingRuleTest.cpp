/*
 * Checks which level opens for a stored progress value, first through the bare rule and then
 * through a headless run on a prepared save folder.
 */
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "levelflow/LoadingSceneScript.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

TEST(LoadingRule, StoredLevelPicksTheScene) {
    // Stored 19 opens scene 20, the last; from 20 on the rule returns to scene 1.
    const std::pair<int, int> cases[] = {{0, 1}, {7, 8}, {19, 20}, {20, 1}, {25, 1}, {1, 2}};
    for (auto [stored, scene] : cases) EXPECT_EQ(LoadingSceneScript::levelToOpen(stored), scene) << stored;
}

TEST(LoadingRule, ARestartOpensTheLevelAfterTheLastCompleted) {
    auto dir = test::tempPath("saves");
    std::filesystem::remove_all(dir);
    {
        Log log;
        Store::open(dir, log)->set("Level", 7);
    }
    auto trace = test::tempPath("restart.jsonl");
    auto r = test::run({"--headless", "--data-dir", dir.string(), "--frames", "3", "--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string text = test::readAll(trace);
    // The stored 7 must show up as scene 8 at frame 2, so three frames suffice.
    EXPECT_NE(text.find(R"("event":"scene","frame":2,"index":8)"), std::string::npos) << text.substr(0, 400);
}

}  // namespace
}  // namespace hr
