// A real window under a virtual X server, driven by xdotool: keys and a click must reach Input
// through SDL the way a player's would.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "SceneFixture.h"
#include "platform/backend/WindowRunner.h"

// POSIX leaves this declaration to the program; the spawned server gets its environment from it.
extern char** environ;

namespace hr {
namespace {

namespace fs = std::filesystem;

// The shell's command -v exits with 0 only when it finds the tool; its output is thrown away.
bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Xvfb on the first free display number from 90; stopped when the test ends.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90; n < 140 && pid_ < 0; ++n) {
            // A socket or a lock file means that another server holds this number, so the next one
            // is tried.
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name_ = std::to_string(n);
            name_.insert(0, 1, ':');
            std::string screen = "720x1400x24";
            const char* argv[] = {"Xvfb", name_.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
            pid_t pid;
            // On failure pid_ stays -1, so running() is false and the test skips instead of
            // failing.
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return;
            // Clients can connect only once the socket exists, so this polls for it up to 100
            // times at 50 ms, 5 seconds in all.
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Setting pid_ also ends the outer loop.
            pid_ = pid;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, which would otherwise stay a zombie until the test program ends.
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0; }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(RealWindow, KeysAndAClickFromTheXServerReachInput) {
    if (!onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs them)";
    VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb would not start";
    // The environment has to be settled before SDL starts its video: it names the virtual display
    // and removes the settings that could steer SDL to another driver or to Wayland.
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");

    test::SceneFixture f;
    Input& input = f.engine.input();
    WindowOptions options;
    options.width = 360, options.height = 640, options.frames = 70;
    // xdotool finds the window by this title, so it must match the search below.
    options.title = "Real window test";
    int frame = 0;
    Vec2 stick{}, pointer{};
    bool held = false, pressedSeen = false, releasedSeen = false, spaceSeen = false;
    auto xdotool = [](const std::string& args) {
        return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
    };
    // The callback runs once a frame and acts as a script: keys go down at frame 5, the stick is
    // read at 20 and the pointer at 35. The gaps give the events time to travel through the X
    // server. An ASSERT in here leaves only the lambda, not the test.
    int code = runWindowed(f.engine, options, [&] {
        ++frame;
        if (frame == 5) {
            ASSERT_EQ(xdotool("search --sync --name 'Real window test' windowfocus --sync %1 "
                              "mousemove --window %1 180 160 keydown Right keydown Up"),
                      0);
        }
        if (frame == 20) {
            stick = input.stick();
            xdotool("keyup Right keyup Up key space mousedown 1");
        }
        // Presses and releases last a single frame, so they are gathered over all frames.
        spaceSeen |= input.keyDown(Key::Space);
        pressedSeen |= input.pointerPressed();
        if (frame == 35) {
            held = input.pointerHeld();
            pointer = input.pointerPosition();
            xdotool("mouseup 1");
        }
        releasedSeen |= input.pointerReleased();
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(stick, (Vec2{1, 1})) << "right and up together";
    EXPECT_TRUE(spaceSeen);
    EXPECT_TRUE(pressedSeen);
    EXPECT_TRUE(held);
    EXPECT_TRUE(releasedSeen);
    // Window point (180, 160) of the 360 x 640 window is canvas (360, 960): y counts up.
    EXPECT_NEAR(pointer.x, 360, 2.5f);
    EXPECT_NEAR(pointer.y, 960, 2.5f);
    EXPECT_EQ(input.stick(), (Vec2{0, 0})) << "keys let go";
}

}  // namespace
}  // namespace hr
