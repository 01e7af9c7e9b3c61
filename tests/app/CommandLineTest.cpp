/*
 * Checks parseCommandLine, which turns a list of arguments into a CommandLine or, on a mistake,
 * gives an empty result and puts the reason in error. No run is started: the tests look at the
 * returned fields or search the message for a fragment. Refusals sit in tables, so a new one is
 * usually one more row. The last test first lays out folders, an environment variable and a
 * working folder, because whether a path is a saved file depends on those as well as on the
 * arguments.
 */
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
    // --watch is given twice and both patterns are kept, in contrast to --seed, --seconds and
    // --trace, whose repetition is refused further down.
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

// The values sit on the edge of what is taken: 60000000 frames pass here and 60000001 are refused
// below, and the seed is 2^64 - 1, one less than the refused 18446744073709551616.
TEST(CommandLine, NumbersAtTheirBoundsAreTaken) {
    std::string error;
    auto c = parseCommandLine({"--headless", "--seconds", "1000000", "--seed", "18446744073709551615", "--scene",
                               "9999", "--sample-every", "0.0167", "--trace", "t.jsonl"},
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->seed, 18446744073709551615u);
    // At 60 frames a second 0.0167 s is 1.002 frames and becomes 1, while 0.008 s, 0.48 of a
    // frame, is refused below.
    EXPECT_EQ(c->sampleFrames, 1) << "one frame is the shortest period";
    // 60000000 frames at 60 a second last 1000000 s, so the two ways to give a length share one
    // limit. The sample period of 0.5 s becomes 30 frames.
    c = parseCommandLine({"--headless", "--frames", "60000000", "--sample-every", "0.5", "--trace", "t.jsonl"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->sampleFrames, 30);
}

TEST(CommandLine, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // Part of the message expected. A longer fragment also pins the range told to the user, so
        // changing a limit means changing its row.
        const char* fragment;
    };
    // A repeated flag is refused even when both values agree, as with --seconds 1 twice. run.out
    // and ./run.out count as one file although their spelling differs, since two outputs would
    // overwrite each other.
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
        {{"--audio-out", "m.wav"}, "belong to --headless"},
        {{"--headless", "--audio-out"}, "--audio-out needs a path"},
        {{"--headless", "--trace", "run.out", "--audio-out", "./run.out"}, "name the same file run.out"},
        {{"--screenshot", "a.png"}, "needs --frames"},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"}, "do not go together"},
        // Numbers: plain decimal, in range.
        {{"--headless", "--seconds", "0x10"}, "--seconds needs seconds from 0 to 1000000"},
        {{"--headless", "--seconds", " 5"}, "--seconds needs"},
        {{"--headless", "--seconds", "5 "}, "--seconds needs"},
        {{"--headless", "--seconds", "+5"}, "--seconds needs"},
        {{"--headless", "--seconds", "1e300"}, "--seconds needs"},
        {{"--headless", "--seconds", "inf"}, "--seconds needs"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs"},
        {{"--headless", "--seconds", "-1"}, "--seconds needs"},
        {{"--headless", "--seconds", "1e3"}, "--seconds needs"},
        {{"--headless", "--seconds", "5."}, "--seconds needs"},
        {{"--headless", "--seconds", ".5"}, "--seconds needs"},
        {{"--headless", "--sample-every", "2E-1"}, "--sample-every needs"},
        // A flag once: which of two values was meant nobody knows.
        {{"--headless", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--headless", "--seconds", "1", "--seconds", "1"}, "--seconds is given twice"},
        {{"--headless", "--trace", "a.jsonl", "--trace", "b.jsonl"}, "--trace is given twice"},
        {{"--headless", "--frames", "60000001"}, "--frames needs a count from 0 to 60000000"},
        {{"--headless", "--frames", "1e3"}, "--frames needs"},
        {{"--headless", "--scene", "99999999999"}, "--scene needs a scene index from 0 to 9999"},
        {{"--headless", "--seed", "-1"}, "--seed needs"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed needs"},
        {{"--headless", "--sample-every", "1e-17"}, "--sample-every needs seconds of at least one frame"},
        {{"--headless", "--sample-every", "0"}, "--sample-every needs"},
        {{"--headless", "--sample-every", "0.008"}, "--sample-every needs"},
        {{"--windowed", "100000x1280"}, "each from 64 to 16384"},
        {{"--windowed", "63x1280"}, "each from 64 to 16384"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by the row before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
    }
}

// Outputs may not land on a saved file, either in the folder given by --data-dir or in the
// player's own one, however the path is spelled.
TEST(CommandLine, PathsThatAreSavedFilesAreRefused) {
    namespace fs = std::filesystem;
    const fs::path root = test::tempPath("guard");
    // Clears what an earlier run left behind; create_symlink throws when link.jsonl already
    // exists.
    fs::remove_all(root);
    const fs::path saves = root / "saves", player = root / "xdg";
    // sub has to exist so that sub/../settings.db leads through a real folder.
    fs::create_directories(saves / "sub");
    fs::create_directories(player / "hayrush");
    // Only progress.db is created. settings.db and the files under hayrush stay absent and are
    // refused all the same, so the guard cannot rest on a file being there.
    std::ofstream(saves / "progress.db") << "";
    // A harmless name that leads to a saved file: the refusal must name the target, progress.db,
    // and not the link.
    fs::create_symlink(saves / "progress.db", root / "link.jsonl");
    // Makes root/xdg/hayrush the player's own folder, which the rows built with `own` rely on.
    test::EnvVar xdg("XDG_DATA_HOME", player.c_str());
    // Gives the row with --data-dir "." and the bare name progress.db-wal their meaning: both are
    // relative to the saves folder.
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
        {{"--headless", "--audio-out", own + "/settings.db"}, "settings.db"},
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
            // An allowed row has no message to examine.
            continue;
        }
        EXPECT_FALSE(cmd);
        EXPECT_NE(error.find("is the saved file "), std::string::npos) << error;
        // The slash before and the semicolon after pin the whole file name: a message ending in
        // progress.db-wal; does not pass for progress.db.
        EXPECT_NE(error.find(std::string("/") + c.refused + ";"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hr
