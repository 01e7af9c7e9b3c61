#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunnerSupport.h"
#include "ScopedEnv.h"
#include "app/CommandLine.h"

namespace hr {
namespace {

TEST(CommandLine, HeadlessFlags) {
    std::string error;
    auto c = parseCommandLine({"--headless", "--scene", "3", "--seconds", "2.5", "--watch", "tag:Grass", "--watch",
                               "field:PlayerScript.movespeed", "--seed", "7", "--trace", "t.jsonl"},
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->mode, CommandLine::Mode::Headless);
    EXPECT_EQ(c->scene, 3);
    EXPECT_DOUBLE_EQ(*c->seconds, 2.5);
    EXPECT_EQ(c->watches.size(), 2u);
    EXPECT_EQ(c->seed, 7u);
}

TEST(CommandLine, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--nope"}, "unknown argument --nope"},
        {{"--headless", "--scene"}, "--scene needs"},
        {{"--headless", "--scene", "-1"}, "--scene needs"},
        {{"--headless", "--frames", "ten"}, "--frames needs"},
        {{"--headless", "--seconds", "1", "--frames", "3"}, "not both"},
        {{"--headless", "--watch", "colour:red"}, "--watch colour:red"},
        {{"--headless", "--watch", "field:NoDot"}, "--watch field:NoDot"},
        {{"--windowed", "720by1280"}, "WIDTHxHEIGHT"},
        {{"--trace", "t.jsonl"}, "belong to --headless"},
        {{"--screenshot", "a.png"}, "needs --frames"},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"}, "do not go together"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
    }
}

TEST(CommandLine, PathsThatAreSavedFilesAreRefused) {
    namespace fs = std::filesystem;
    const fs::path root = test::tempPath("guard");
    fs::remove_all(root);
    const fs::path saves = root / "saves", player = root / "xdg";
    fs::create_directories(saves / "sub");
    fs::create_directories(player / "hayrush");
    std::ofstream(saves / "progress.db") << "";
    fs::create_symlink(saves / "progress.db", root / "link.jsonl");
    test::EnvVar xdg("XDG_DATA_HOME", player.c_str());
    test::WorkingFolder here(saves);
    const std::string dir = saves.string(), own = (player / "hayrush").string();

    struct Case {
        std::vector<std::string> args;
        const char* refused;  // the saved file named in the refusal, or null when allowed
    };
    const Case cases[] = {
        {{"--headless", "--data-dir", dir, "--trace", dir + "/progress.db"}, "progress.db"},
        {{"--headless", "--data-dir", dir, "--trace", dir + "/sub/../settings.db"}, "settings.db"},
        {{"--headless", "--data-dir", dir, "--trace", (root / "link.jsonl").string()}, "progress.db"},
        {{"--headless", "--data-dir", ".", "--trace", "progress.db-wal"}, "progress.db-wal"},
        {{"--screenshot", dir + "/settings.db", "--frames", "1", "--data-dir", dir}, "settings.db"},
        {{"--headless", "--trace", own + "/progress.db"}, "progress.db"},  // the player's own, in any mode
        {{"--screenshot", own + "/progress.db", "--frames", "1"}, "progress.db"},
        {{"--data-dir", own + "/settings.db"}, "settings.db"},
        {{"--headless", "--data-dir", dir, "--trace", dir + "/trace.jsonl"}, nullptr},
        {{"--headless", "--trace", dir + "/progress.db"}, nullptr},  // a run in memory has no store there
        {{"--data-dir", dir + "/progress.db.damaged-1"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string error, shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        auto cmd = parseCommandLine(c.args, error);
        if (!c.refused) {
            EXPECT_TRUE(cmd) << error;
            continue;
        }
        EXPECT_FALSE(cmd);
        EXPECT_NE(error.find("is the saved file "), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("/") + c.refused + ";"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hr
