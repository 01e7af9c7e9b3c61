// The window loop and screenshots end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SampleField.h"
#include "SceneFixture.h"
#include "platform/backend/GameView.h"
#include "platform/backend/WindowRunner.h"
#include "platform/scene/Camera.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace hr {
namespace {

namespace fs = std::filesystem;

// Whether this machine can make a GL context at all, drawing offscreen where no display is.
bool glAvailable(std::string& why) {
    // The drivers must be chosen before the view is opened. On failure, why carries the reason
    // into the skip message.
    prepareOffscreenDrivers();
    return GameView::open({64, 64, false, true}, why) != nullptr;
}

fs::path tempFile(const std::string& name) {
    // The process id in the folder's name keeps test programs running side by side from
    // overwriting each other's pictures.
    fs::path dir = fs::temp_directory_path() / ("hr-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(WindowRunner, WithoutADisplaySaysSoInOneLineAndPointsAtHeadless) {
    // With no display and no forced driver, SDL has nowhere to open a window, whatever the machine
    // offers.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    test::SceneFixture f;
    testing::internal::CaptureStderr();
    int code = runWindowed(f.engine, {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // One newline in the captured text means exactly one line was printed.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(WindowRunner, ScreenshotRunsTheFramesAndWritesTheLastAsPng) {
    std::string why;
    if (!glAvailable(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::SceneFixture f;
    buildSampleField(*f.scene);
    WindowOptions options;
    options.width = 360, options.height = 640, options.frames = 12;
    options.screenshotPath = tempFile("field.png").string();
    int before = 0;
    ASSERT_EQ(renderScreenshot(f.engine, options, [&] { ++before; }), 0);
    EXPECT_EQ(before, 12);
    EXPECT_EQ(f.engine.services().time.frameCount, 12u);
    // Twelve frames make 0.2 s: the screenshot run steps time by a fixed 1/60 s, so the picture
    // does not depend on the machine's speed.
    EXPECT_NEAR(f.engine.services().time.time, 12.0 / 60, 1e-6);

    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes each pixel 3 bytes whatever the file holds; n receives the
    // file's own channel count.
    unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(png) << options.screenshotPath;
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    // Row 2, column 180 of a 360-wide picture starts at byte (2 * 360 + 180) * 3 = 2700.
    const unsigned char* sky = png + (2 * w + w / 2) * 3;  // top middle
    EXPECT_GT(sky[2], sky[0] + 40) << "blue sky at the top";
    // Row 640 * 7 / 10 = 448, column 20, near the left edge. Comparing channels with each other,
    // and not with exact colours, leaves room for shading.
    const unsigned char* grass = png + ((h * 7 / 10) * w + 20) * 3;
    EXPECT_GT(grass[1], grass[0] + 40) << "green grass below";
    stbi_image_free(png);
}

// A scene whose first step, a frame after its start, turns the sky from red to blue.
struct SkyTurns : Behaviour {
    static constexpr std::string_view kTypeName = "SkyTurns";
    void start() override { turn(); }
    Sequence turn() {
        // Even a wait of 0 suspends the coroutine, so the colour changes on a later step and not
        // within start().
        co_await wait(0);
        sceneObject().getComponent<Camera>()->background = {0, 0, 1, 1};
    }
};

TEST(WindowRunner, AScreenshotShowsANewSceneOnlyAfterItsFirstStep) {
    std::string why;
    if (!glAvailable(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::SceneFixture f;
    f.engine.setSceneList(2, [](int index, Services& services, std::string&) {
        auto scene = std::make_unique<Scene>(services, index, "sky");
        SceneObject& cam = scene->create("Camera");
        // SkyTurns uses the Camera of its own object without a check, so the object must have one
        // by the time the step runs.
        cam.addComponent<Camera>().background = {1, 0, 0, 1};
        cam.addComponent<SkyTurns>();
        return scene;
    });
    // The request is only noted here; the scene is loaded during the first frame. That is why one
    // frame asked for becomes two counted below.
    f.engine.requestScene(1);
    WindowOptions options;
    options.width = 90, options.height = 160, options.frames = 1;
    options.screenshotPath = tempFile("first.png").string();
    ASSERT_EQ(renderScreenshot(f.engine, options), 0);
    EXPECT_EQ(f.engine.services().time.frameCount, 2u) << "one more frame for the scene loaded in the first";

    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(png);
    // Row 80, column 45 is the centre of the 90 x 160 picture.
    const unsigned char* middle = png + ((h / 2) * w + w / 2) * 3;
    EXPECT_GT(middle[2], 200) << "blue, the sky after the first step";
    EXPECT_LT(middle[0], 50) << "not red, the sky as authored";
    stbi_image_free(png);
}

TEST(WindowRunner, ScreenshotFailuresSayWhatWentWrong) {
    std::string why;
    if (!glAvailable(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::SceneFixture f;
    WindowOptions options;
    options.width = 90, options.height = 160, options.frames = 1;
    // Drawing works here but the folder does not exist, so it is the writing of the file that
    // fails, and the message must name the path.
    options.screenshotPath = "/nonexistent-folder/shot.png";
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderScreenshot(f.engine, options), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/nonexistent-folder/shot.png"), std::string::npos) << err;

    f.engine.requestScene(5);  // no such scene
    options.screenshotPath = tempFile("never.png").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderScreenshot(f.engine, options), 1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scene 5"), std::string::npos) << err;
    // A scene that cannot be loaded must stop the run before a picture is written.
    EXPECT_FALSE(fs::exists(options.screenshotPath));
}

TEST(WindowRunner, TheLoopRunsEngineFramesThenStops) {
    std::string why;
    if (!glAvailable(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window nobody sees
    test::SceneFixture f;
    buildSampleField(*f.scene, {.grid = 10});
    WindowOptions options;
    options.width = 180, options.height = 320, options.frames = 5, options.showOverlay = true;
    // Counts the per-frame callback, which must run exactly as often as the engine steps.
    int calls = 0;
    EXPECT_EQ(runWindowed(f.engine, options, [&] { ++calls; }), 0);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(f.engine.services().time.frameCount, 5u);
    // Only checked to be above zero, unlike the fixed steps of the screenshot test.
    EXPECT_GT(f.engine.services().time.unscaledTime, 0);
}

}  // namespace
}  // namespace hr
