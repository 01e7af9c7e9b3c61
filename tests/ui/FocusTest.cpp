// The window losing and regaining focus in each state of a level.
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "app/WindowedGame.h"

namespace hr {
namespace {

using test::LevelFixture;

// Waits until 3.2 s, when the menu case also has its menu up, presses play and lets half a second
// of the level run.
void play(LevelFixture& level) {
    level.until(3.2);
    level.ui().playbtn();
    level.seconds(0.5);
}

struct FocusCase {
    const char* state;
    bool inPlay;  // the pause screen comes up and stays until Resume
    std::function<void(LevelFixture&)> reach;
};

const FocusCase kFocusCases[] = {
    {"intro", false, [](LevelFixture& l) { l.until(0.5); }},
    {"menu", false, [](LevelFixture& l) { l.until(3.2); }},
    {"playing", true, play},
    {"paused", false,
     [](LevelFixture& l) {
         play(l);
         l.ui().pausebtn();
     }},
    {"won", false,
     [](LevelFixture& l) {
         play(l);
         l.manager().LevelDoneFunction();
         l.seconds(5.5);
     }},
    {"lost", false,
     [](LevelFixture& l) {
         play(l);
         l.manager().levelfailedfunc();
         l.seconds(3.5);
     }},
};

// Each state gets a fresh level. Its time scale, joystick and pause screen are read before the
// focus goes, as the baseline for what must change and what must stay.
TEST(FocusLoss, StopsTheGameInEveryStateAndPausesOnlyALevelInPlay) {
    for (const FocusCase& c : kFocusCases) {
        SCOPED_TRACE(c.state);
        LevelFixture level;
        c.reach(level);
        const float scale = level.services().time.timeScale;
        const bool stick = level.joystick().enabled();
        const bool pauseShown = level.object("PauseMenu").activeSelf();

        windowFocusLost(level.engine);
        EXPECT_TRUE(level.engine.audio().paused());
        EXPECT_EQ(level.services().time.timeScale, 0);
        // A pause screen already up stays up; otherwise it appears only for a level in play.
        EXPECT_EQ(level.object("PauseMenu").activeSelf(), pauseShown || c.inPlay);
        // Losing focus turns the joystick off in play and leaves it as it was in the other states.
        EXPECT_EQ(level.joystick().enabled(), stick && !c.inPlay);
        const double t = level.now();
        level.frames(30);
        EXPECT_EQ(level.now(), t) << "time stands still";

        windowFocusGained(level.engine);
        EXPECT_FALSE(level.engine.audio().paused());
        // Regaining focus restores the earlier time scale except in play, where it stays 0 behind
        // the pause screen.
        EXPECT_EQ(level.services().time.timeScale, c.inPlay ? 0 : scale);
        EXPECT_EQ(level.object("PauseMenu").activeSelf(), pauseShown || c.inPlay);
        EXPECT_EQ(level.joystick().enabled(), stick && !c.inPlay);
        if (c.inPlay) {
            // Resume is what sets a level in play going again, with the stick on and time at full
            // speed.
            level.ui().resumebtn();
            EXPECT_TRUE(level.joystick().enabled());
            EXPECT_EQ(level.services().time.timeScale, 1);
        }
    }
}

}  // namespace
}  // namespace hr
