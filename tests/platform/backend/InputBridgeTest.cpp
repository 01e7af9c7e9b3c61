// Window events as the SDL window would send them, into Input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/InputBridge.h"
#include "platform/input/Input.h"

namespace hr {
namespace {

// Feeds hand-made SDL events to the bridge and reads the outcome from Input, so no window is
// opened. Each helper zeroes an event, fills in just the fields its type uses and hands it over at
// once. Key, press and pointer state can be read straight after that, while the tests read the
// stick once finishEvents has run.
class InputBridgeTest : public ::testing::Test {
protected:
    // A 1000 x 1280 window: the 720 x 1280 picture sits in the middle with 140-point bars.
    InputBridgeTest() { bridge.setPicture(letterbox(1000, 1280, {720, 1280}), 1000, 1280, {720, 1280}); }

    void key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        bridge.handle(e);
    }
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled. The default which of 0 stands for a real mouse, as
    // opposed to SDL_TOUCH_MOUSEID.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        }
        bridge.handle(e);
    }
    // SDL gives finger positions as fractions of the window, not in points, so x and y run from 0
    // to 1.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        bridge.handle(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        bridge.handle(e);
    }
    // Closes a frame in the order the loop needs: the bridge settles the stick from the keys
    // first, then Input drops its one-frame presses and releases.
    void frameEnd() {
        bridge.finishEvents();
        input.endFrame();
    }

    // Declared before the bridge, which is built with a reference to it and must be destroyed
    // first.
    Input input;
    InputBridge bridge{input};
};

TEST_F(InputBridgeTest, ArrowsAndWasdSteerBothAxesAtOnce) {
    struct Case {
        std::vector<SDL_Keycode> held;
        Vec2 stick;
    };
    // Opposite keys cancel to 0, two keys for the same direction still give 1 and not 2, and a
    // diagonal keeps the full 1 on both axes.
    for (const Case& c : {Case{{SDLK_RIGHT, SDLK_UP}, {1, 1}}, Case{{SDLK_a}, {-1, 0}}, Case{{SDLK_s, SDLK_d}, {1, -1}},
                          Case{{SDLK_LEFT, SDLK_RIGHT}, {0, 0}}, Case{{SDLK_w, SDLK_UP}, {0, 1}}}) {
        for (SDL_Keycode k : c.held) key(k, true);
        bridge.finishEvents();
        EXPECT_EQ(input.stick(), c.stick);
        for (SDL_Keycode k : c.held) key(k, false);
        bridge.finishEvents();
        EXPECT_EQ(input.stick(), (Vec2{0, 0}));
    }
}

// finishEvents writes the stick only when a steering key has changed. Without that, the empty key
// state would reset a stick set from code to zero on the next frame.
TEST_F(InputBridgeTest, AScriptedStickHoldsWhileNoKeyChanges) {
    input.setStick({0.5f, -0.25f});
    frameEnd();
    frameEnd();
    EXPECT_EQ(input.stick(), (Vec2{0.5f, -0.25f}));
    key(SDLK_UP, true);
    frameEnd();
    EXPECT_EQ(input.stick(), (Vec2{0, 1}));
}

TEST_F(InputBridgeTest, KeysGoToInputByLowerCaseName) {
    key(SDLK_SPACE, true);
    key(SDLK_F3, true);
    EXPECT_TRUE(input.keyDown(Key::Space));
    EXPECT_TRUE(input.keyDown(Key::F3));
    frameEnd();
    key(SDLK_SPACE, true, /*repeat=*/true);
    // The key is still held from the earlier press, so only keyHeld may be true after the repeat.
    EXPECT_FALSE(input.keyDown(Key::Space)) << "auto-repeat is no new press";
    EXPECT_TRUE(input.keyHeld(Key::Space));
    key(SDLK_SPACE, false);
    EXPECT_FALSE(input.keyHeld(Key::Space));
    frameEnd();
    key(SDLK_SPACE, true);
    key(SDLK_SPACE, false);
    key(SDLK_SPACE, true);
    EXPECT_TRUE(input.keyDown(Key::Space)) << "a tap between two frames is a press";
}

// Every key of ours arrives from the window key that SDL calls by the same name.
TEST_F(InputBridgeTest, EveryKeyComesFromTheWindowKeyOfItsName) {
    // Relies on the Key values running from 0 to kKeyCount - 1 in the same order as kKeyNames.
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        const std::string name(kKeyNames[i]);
        // SDL compares key names without regard to case, so our lower-case names find its keys.
        SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
        ASSERT_NE(sym, SDLK_UNKNOWN) << name;
        key(sym, true);
        EXPECT_TRUE(input.keyDown(k)) << name;
        EXPECT_EQ(keyFromName(name), k) << name;
        key(sym, false);
        // Ends the frame so that the next key starts without the press and release of this one.
        frameEnd();
    }
    // The keypad's Enter has a keycode of its own in SDL, so it must not count as Return.
    key(SDLK_KP_ENTER, true);
    frameEnd();
    EXPECT_FALSE(input.keyHeld(Key::Return)) << "keys that are none of ours are left out";
    for (const char* unknown : {"", "Space", "f13", "hyperspace"}) EXPECT_FALSE(keyFromName(unknown)) << unknown;
}

TEST_F(InputBridgeTest, MouseAndTouchAreOnePointerInCanvasPixels) {
    // Window point (140, 0) is the canvas's top-left corner; (860, 1280) its bottom-right.
    mouse(SDL_MOUSEBUTTONDOWN, 140, 0);
    EXPECT_TRUE(input.pointerPressed());
    // Window y counts down and canvas y counts up, so the top edge, 0, becomes 1280.
    EXPECT_EQ(input.pointerPosition(), (Vec2{0, 1280}));
    mouse(SDL_MOUSEMOTION, 500, 640);
    EXPECT_TRUE(input.pointerHeld());
    // 500 less the 140-point bar is 360, and 1280 - 640 is 640; the scale is 1 here.
    EXPECT_EQ(input.pointerPosition(), (Vec2{360, 640}));
    mouse(SDL_MOUSEBUTTONUP, 860, 1280);
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerPosition(), (Vec2{720, 0}));
    frameEnd();

    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    EXPECT_TRUE(input.pointerPressed());
    // Half of 1000 is 500, less the bar 360; a quarter of 1280 is 320, which from the bottom is
    // 960.
    EXPECT_EQ(input.pointerPosition(), (Vec2{360, 960}));
    // SDL's made-up mouse events for the same touch must not arrive as a second pointer.
    mouse(SDL_MOUSEBUTTONUP, 140, 0, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEMOTION, 140, 0, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), (Vec2{360, 960}));
    // A second finger is ignored; the first one's lift releases.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    EXPECT_TRUE(input.pointerHeld());
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    EXPECT_EQ(input.pointerPosition(), (Vec2{360, 640}));
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());
}

TEST_F(InputBridgeTest, LosingFocusCallsBackOnceAndLetsGoOfEverything) {
    int lost = 0;
    bridge.onFocusLost = [&] { ++lost; };
    key(SDLK_RIGHT, true);
    mouse(SDL_MOUSEBUTTONDOWN, 500, 640);
    // Lets the held arrow reach the stick, so that the zero checked below is a real change.
    bridge.finishEvents();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Minimizing a window that has already lost focus is the same loss, so the callback must not
    // run a second time.
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(lost, 1);
    bridge.finishEvents();
    EXPECT_FALSE(input.keyHeld(Key::Right));
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.stick(), (Vec2{0, 0}));
    // Gaining focus arms the callback again, so the next loss is counted.
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(lost, 2);
}

TEST_F(InputBridgeTest, QuitEndsTheLoop) {
    EXPECT_FALSE(bridge.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    bridge.handle(e);
    EXPECT_TRUE(bridge.quitRequested());
}

TEST(Letterbox, KeepsThePortraitShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        PixelRect picture;
    };
    // For 1920 x 1080 the height limits the scale to 1080 / 1280, so the width is 607.5, rounded
    // to 608, and the left bar is (1920 - 608) / 2 = 656. A window with no width gives an empty
    // picture.
    for (const Case& c :
         {Case{720, 1280, {0, 0, 720, 1280}}, Case{1080, 1920, {0, 0, 1080, 1920}},
          Case{1920, 1080, {656, 0, 608, 1080}}, Case{720, 2000, {0, 360, 720, 1280}}, Case{0, 100, {}}}) {
        EXPECT_EQ(letterbox(c.w, c.h, {720, 1280}), c.picture) << c.w << " x " << c.h;
    }
    PixelRect p = letterbox(1920, 1080, {720, 1280});
    // 960 - 656 = 304 is half of the 608-wide picture, hence half of 720.
    EXPECT_EQ(windowToCanvas({960, 540}, p, {720, 1280}), (Vec2{360, 640}));
    EXPECT_LT(windowToCanvas({100, 540}, p, {720, 1280}).x, 0) << "a point on the bar lies off the canvas";
}

TEST(FillingCanvas, TakesTheWindowsShapeAndHoldsThePortraitWhole) {
    struct Case {
        int w, h;
        Vec2 canvas;
    };
    // The canvas grows along one axis only. At 390 x 844 the width stays 720 and the height
    // becomes about 1558; at 844 x 390 the height stays 1280 and the width becomes about 2770. An
    // empty window falls back to the base size.
    for (const Case& c : {Case{360, 640, {720, 1280}}, Case{390, 844, {720, 720 * 844 / 390.0f}},
                          Case{844, 390, {1280 * 844 / 390.0f, 1280}}, Case{0, 100, {720, 1280}}}) {
        Vec2 got = fillingCanvas(c.w, c.h, {720, 1280});
        EXPECT_NEAR(got.x, c.canvas.x, 1e-2f) << c.w << " x " << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-2f) << c.w << " x " << c.h;
    }
    // The whole window is the picture: its corners are the canvas's.
    Vec2 canvas = fillingCanvas(390, 844, {720, 1280});
    PixelRect all{0, 0, 390, 844};
    // 780 x 1688 is the same shape at two pixels per point, so the picture covers it fully.
    EXPECT_EQ(letterbox(780, 1688, canvas), (PixelRect{0, 0, 780, 1688})) << "no bars at the screen's pixels";
    EXPECT_EQ(windowToCanvas({0, 844}, all, canvas), (Vec2{0, 0}));
    EXPECT_EQ(windowToCanvas({390, 0}, all, canvas), canvas);
}

}  // namespace
}  // namespace hr
