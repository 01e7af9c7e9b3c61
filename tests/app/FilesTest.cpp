// What the game is given to read and to write on the command line: inputs are regular files
// (a FIFO or a device is refused at once, never waited on), outputs are regular or new files
// in a folder that exists, and a write that fails part way (a full disk) is an error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RunnerSupport.h"
#include "app/CommandLine.h"
#include "platform/backend/PngFile.h"
#include "platform/core/FileAccess.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Gives a FIFO that nobody has open, so a plain blocking open of it would wait for the other end.
// The old one is removed first because mkfifo fails on a path that exists.
fs::path makeFifo(const char* name) {
    fs::path p = tempPath(name);
    fs::remove(p);
    if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
    return p;
}

// Should an open of `fifo` block, a writer comes along after a while so the test ends (and
// fails on what was read) instead of hanging.
struct FifoRescue {
    explicit FifoRescue(fs::path fifo)
        : thread([this, fifo] {
              // Waits up to 40 times 50 ms, 2 s in all, but looks at done between naps, so a test
              // that did not block is held up for about one nap at most.
              for (int i = 0; i < 40 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
              // With O_NONBLOCK this open fails at once when no reader has the FIFO open, so the
              // thread cannot get stuck itself. If a reader is waiting, the open releases it and
              // the close gives it end of file.
              if (int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
          }) {}
    ~FifoRescue() {
        done = true;
        // A std::thread destroyed while still joinable ends the program, so the join cannot be
        // left out.
        thread.join();
    }
    // Must stay declared before thread: members are initialised in this order, and the thread
    // reads done as soon as it starts.
    std::atomic<bool> done{false};
    std::thread thread;
};

// Writes past `bytes` fail with EFBIG, as they fail on a full disk with ENOSPC.
struct FileSizeLimit {
    // The limit holds for the whole process, so keep the object's scope down to the call under
    // test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ kills the process; ignored, it lets the write return EFBIG.
        old = ::signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved;
        // Only the soft limit goes down. The hard one stays, which lets the destructor raise the
        // soft limit again without privileges.
        low.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, old);
    }
    rlimit saved{};
    sighandler_t old;
};

TEST(Files, OutputsThatAreNoFileOrHaveNoFolderAreRefusedBeforeTheRun) {
    const fs::path fifo = makeFifo("out.fifo");
    const fs::path folder = tempPath("a-folder");
    fs::create_directories(folder);
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // /dev/full can be opened and fails only when written to, so these refusals have to come from
    // the kind of file and not from a failed write.
    const Case cases[] = {
        {{"--headless", "--trace", "/dev/full"}, "--trace /dev/full is not a regular file"},
        {{"--headless", "--trace", fifo.string()}, "--trace " + fifo.string() + " is not a regular file"},
        {{"--headless", "--trace", folder.string()}, "is not a regular file"},
        {{"--headless", "--audio-out", "/dev/full"}, "--audio-out /dev/full is not a regular file"},
        {{"--headless", "--audio-out", fifo.string()}, "is not a regular file"},
        {{"--screenshot", "/dev/full", "--frames", "1"}, "--screenshot /dev/full is not a regular file"},
        {{"--screenshot", fifo.string(), "--frames", "1"}, "is not a regular file"},
        {{"--screenshot", (folder / "no" / "shot.png").string(), "--frames", "1"}, "is in no folder that exists"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(parseCommandLine({"--screenshot", (folder / "new.png").string(), "--frames", "1"}, error)) << error;
    EXPECT_FALSE(fs::exists(folder / "new.png")) << "checking writes nothing";
}

TEST(Files, InputsThatAreNoRegularFileAreRefusedAtOnce) {
    const fs::path fifo = makeFifo("in.fifo");
    // A good scene, so that in the script rows the script is the only thing wrong.
    const std::string scene = dataFile("wander.json").string();
    struct Case {
        std::vector<std::string> args;
        // A bad scene file ends with 1, a bad script with 2.
        int code;
        std::string fragment;
    };
    // /dev/zero never reaches an end, so reading it whole would not finish.
    const Case cases[] = {
        {{"--headless", "--scene-file", fifo.string(), "--frames", "1"}, 1, fifo.string() + ": not a regular file"},
        {{"--headless", "--scene-file", "/dev/zero", "--frames", "1"}, 1, "/dev/zero: not a regular file"},
        {{"--headless", "--scene-file", scene, "--script", fifo.string(), "--frames", "1"},
         2,
         "script " + fifo.string() + ": not a regular file"},
        {{"--headless", "--scene-file", scene, "--script", "/dev/zero", "--frames", "1"},
         2,
         "script /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        // Started before the run, since a blocked open could not be released by this thread.
        FifoRescue rescue(fifo);
        RunResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.fragment;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
}

TEST(Files, ATraceThatCannotBeWrittenToTheEndFailsTheRun) {
    const fs::path trace = tempPath("cut.jsonl");
    RunResult r;
    {
        // 16384 bytes, which the trace of a 5 s run has to exceed for the test to mean anything.
        // The inner block lifts the limit before the checks.
        FileSizeLimit limit(16 << 10);
        r = run({"--headless", "--scene-file", dataFile("wander.json").string(), "--seconds", "5", "--trace",
                 trace.string()});
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write trace " + trace.string() + ": File too large; the trace is incomplete"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty()) << "no state is reported for a run whose trace is cut: " << r.out;
}

TEST(Files, ARecordingThatCannotBeWrittenToTheEndFailsTheRunAndLeavesNoFile) {
    const fs::path wav = tempPath("cut.wav");
    // Without this a recording from an earlier run could be mistaken for one this run left behind.
    fs::remove(wav);
    RunResult r;
    {
        FileSizeLimit limit(16 << 10);
        r = run({"--headless", "--scene", "1", "--seconds", "3", "--audio-out", wav.string()});
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("could not finish writing " + wav.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": File too large"), std::string::npos) << "says why: " << r.err;
    // Unlike the cut trace, which is reported as incomplete, a cut recording is removed.
    EXPECT_FALSE(fs::exists(wav));
}

TEST(Files, APictureThatCannotBeWrittenWholeIsAnError) {
    const fs::path file = tempPath("cut.png");
    std::vector<uint8_t> noise(256 * 256 * 4);
    // Scrambled bytes, for example 187 for i = 1 and 119 for i = 2, compress badly, so the picture
    // stays well above the 4096 bytes allowed below. A flat colour could fit and the write would
    // succeed.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::string error;
    {
        FileSizeLimit limit(4 << 10);
        EXPECT_FALSE(writePng(file.string(), 256, 256, noise, error));
    }
    EXPECT_NE(error.find("screenshot " + file.string() + ": writing failed: File too large"), std::string::npos)
        << error;
    error.clear();
    // The same picture and path work once the limit is gone, which shows that the limit caused the
    // failure and that the failed attempt does not block a later one.
    EXPECT_TRUE(writePng(file.string(), 256, 256, noise, error)) << error;
    EXPECT_FALSE(writeWholeFile("/dev/full", "x", error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace hr::test
