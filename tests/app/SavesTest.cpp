// The player's saves as the app treats them: left alone by scripted runs, guarded from being
// written over, and any trouble with them said where a developer and a player will see it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "RunnerSupport.h"
#include "ScopedEnv.h"
#include "app/WindowedGame.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::readAll;
using test::readTrace;
using test::run;
using test::tempPath;

fs::path freshFolder(const std::string& name) {
    fs::path dir = tempPath(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Every file below `dir` with its bytes.
std::map<fs::path, std::string> snapshot(const fs::path& dir) {
    std::map<fs::path, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path()] = readAll(e.path());
    return out;
}

// The windowed game in a child process: its exit code, or -1 if a signal ended it. The child
// leaves by _exit, so no process that loaded and unloaded the GL, sound and controller drivers
// runs the leak checker's exit scan (that scan crashed once, after the test had passed).
int runWindowedGameInChild(const std::vector<std::string>& args, const fs::path& errFile) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::string error;
        auto cmd = parseCommandLine(args, error);
        std::ofstream err(errFile);
        int code = cmd ? runWindowedGame(*cmd, err) : 2;
        err << error;
        err.close();
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Saves, AScreenshotWithoutDataDirLeavesThePlayersFilesAlone) {
    fs::path home = freshFolder("xdg");
    test::EnvVar xdg("XDG_DATA_HOME", home.c_str());
    {
        Log log;
        Store::open(Store::defaultDataDir(), log)->set("Level", 7);
        Store::open(Store::defaultDataDir(), log, "settings.db")->set("SoundOff", 1);
    }
    const auto before = snapshot(home);
    ASSERT_EQ(before.size(), 2u) << "progress.db and settings.db, nothing beside them";

    const fs::path errFile = tempPath("saves-shot.err");
    int code = runWindowedGameInChild({"--screenshot", tempPath("saves-shot.png").string(), "--frames", "2"}, errFile);
    ASSERT_NE(code, -1) << "the game died: " << readAll(errFile);
    EXPECT_EQ(snapshot(home), before) << "opening a store would have made its -wal and -shm files";
    if (code != 0) GTEST_SKIP() << "no picture on this machine: " << readAll(errFile);
}

TEST(Saves, TroubleIsSaidOnStderrInTheTraceAndOnTheFirstScreens) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& root)> saves;
        const char* says;
        const char* notice;  // a few seconds for a damaged file; the menu's own line while nothing is saved
    };
    const Case cases[] = {
        {"damaged",
         [](const fs::path& root) {
             std::ofstream(root / "progress.db") << std::string(4096, 'x');
             return root;
         },
         "is damaged (file is not a database); moved it to ", "object:Notice"},
        {"cannot be written",
         [](const fs::path& root) {
             std::ofstream(root / "plain") << "a file where the folder should be";
             return root / "plain" / "saves";
         },
         "; keeping values in memory only", "object:Save Notice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path saves = c.saves(freshFolder("trouble"));
        auto trace = tempPath("trouble.jsonl");
        auto r = run({"--headless", "--data-dir", saves.string(), "--frames", "3", "--trace", trace.string(), "--watch",
                      c.notice});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("hayrush: store: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;

        int logged = 0;
        nlohmann::json last;
        for (const nlohmann::json& j : readTrace(trace)) {
            if (j.value("event", "") == "log" && j["text"].get<std::string>().find(c.says) != std::string::npos)
                ++logged;
            if (j.contains("watch")) last = j;
        }
        EXPECT_EQ(logged, 1);
        EXPECT_EQ(last["scene"], 1);
        EXPECT_TRUE(last["watch"][c.notice].is_object()) << "level 1 shows the notice: " << last.dump();
    }
}

// A --data-dir that is not there is made, as players rely on, and said: on stderr and in the
// trace, once; a typo then shows as a new folder, not as lost progress.
TEST(Saves, AFolderThatIsNotThereIsMadeAndSaid) {
    const fs::path saves = freshFolder("new") / "typo" / "saves";
    auto trace = tempPath("new.jsonl");
    const std::vector<std::string> args = {"--headless", "--data-dir", saves.string(), "--frames",
                                           "3",          "--trace",    trace.string()};
    const std::string says = "made a new folder " + saves.string();
    auto r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(saves / "progress.db"));
    EXPECT_NE(r.err.find("hayrush: store: " + says), std::string::npos) << r.err;
    int logged = 0;
    for (const nlohmann::json& j : readTrace(trace))
        logged += j.value("event", "") == "log" && j.value("text", "").find(says) != std::string::npos;
    EXPECT_EQ(logged, 1);
    r = run(args);
    EXPECT_EQ(r.err.find("new folder"), std::string::npos) << "the second run finds it: " << r.err;
}

TEST(Saves, ATracePathThatIsTheStoreIsRefusedAndTheStoreKept) {
    fs::path saves = freshFolder("guarded");
    {
        Log log;
        Store::open(saves, log)->set("Level", 7);
    }
    const auto before = snapshot(saves);
    auto r =
        run({"--headless", "--data-dir", saves.string(), "--frames", "3", "--trace", (saves / "progress.db").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is the saved file"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(saves), before);
}

// The level-end conversion adds a gem per unit: near the largest number it stops there.
TEST(Saves, GemsNearTheLargestNumberStopThereWhenALevelIsWon) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    fs::path saves = freshFolder("bound");
    {
        Log log;
        Store::open(saves, log)->set("Gem", kMax - 3);
    }
    const fs::path script = fs::path(HR_SOURCE_DIR) / "tests" / "levelflow" / "data" / "win-level1.json";
    auto trace = tempPath("bound.jsonl");
    auto r = run({"--headless", "--scene-file", test::meadowFile(), "--as-index", "1", "--seconds", "36", "--script",
                  script.string(), "--data-dir", saves.string(), "--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int32_t lowest = kMax;
    for (const nlohmann::json& j : readTrace(trace))
        if (j.contains("store")) lowest = std::min(lowest, j["store"]["Gem"].get<int32_t>());
    EXPECT_EQ(lowest, kMax - 3) << "never wrapped below";
    Log log;
    auto store = Store::open(saves, log);
    EXPECT_EQ(store->get("Level"), 1);
    EXPECT_EQ(store->get("Gem"), kMax);
}

}  // namespace
}  // namespace hr
