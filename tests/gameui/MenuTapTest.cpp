// A tap on Play while the main menu grows in, at every frame of it (and just before): it starts
// the level or does nothing, and once the menu has grown a tap on Play always starts it.
#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "levelflow/GameState.h"
#include "platform/input/Input.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"

namespace hr {
namespace {

struct MenuRun : test::PlayedLevel {
    MenuRun() : PlayedLevel(1) {}
    // Down for `held` frames at `at`, then up.
    void tap(Vec2 at, int held) {
        Input& input = *game.engine.services().input;
        input.setPointer(true, at);
        frames(held);
        input.setPointer(false, at);
        frames(1);
    }
    float menuScale() { return object("MainMenu").localScale().x; }
    // Nothing a button of the menu does has happened.
    bool untouched() {
        return !state::LevelStart && object("UpgradeMenu").getComponent<Widget>()->anchoredPosition.y == -1500 &&
               !object("PauseMenu").activeSelf() && game.engine.services().switches.sound &&
               game.engine.services().switches.vibration;
    }
};

// Where a finger aiming at Play lands while the menu grows: where Play ends up, on Play as it
// is drawn, and just above it, where the Upgrades button comes down over the finger.
struct TapPoint {
    const char* where;
    Vec2 (*at)(Rect drawn, Rect grown);
};
const TapPoint kTapPoints[] = {
    {"where Play ends up", [](Rect, Rect grown) { return grown.centre(); }},
    {"on Play as drawn", [](Rect drawn, Rect) { return drawn.centre(); }},
    {"just above Play as drawn",
     [](Rect drawn, Rect) {
         return Vec2{drawn.centre().x, drawn.max.y + 0.3f * drawn.size().y};
     }},
};

TEST(MenuTaps, ATapOnPlayWhileTheMenuGrowsStartsTheLevelOrDoesNothing) {
    // The frames of the grow-in, counted on a run of their own.
    int first = 0, grown = 0;
    Rect play;
    {
        MenuRun run;
        for (int f = 1; f < 400 && !grown; ++f) {
            run.frames(1);
            const float s = run.menuScale();
            if (s > 0 && !first) first = f;
            if (s >= 1) grown = f;
        }
        ASSERT_GT(first, 0);
        ASSERT_GT(grown, first);
        play = widgetLayoutRect(run.object("Play"));
    }
    for (const TapPoint& point : kTapPoints) {
        for (int held : {1, 6, 20}) {
            for (int at = first - 20; at <= grown + 3; ++at) {
                if (at > grown && &point != &kTapPoints[0]) break;  // above a grown Play is Upgrades
                SCOPED_TRACE(std::string(point.where) + ", down at frame " + std::to_string(at) + " for " +
                             std::to_string(held) + " frames");
                MenuRun run;
                run.frames(at - 1);
                run.tap(point.at(widgetRect(run.object("Play")), play), held);
                run.frames(90);  // long enough for a shop opened by it to come up
                if (at > grown && &point == &kTapPoints[0]) {
                    EXPECT_TRUE(state::LevelStart) << "a tap on the grown menu's Play did not start the level";
                }
                if (state::LevelStart) continue;
                EXPECT_TRUE(run.untouched()) << "the tap did something other than start the level";
                run.tap(play.centre(), 6);
                run.frames(30);
                EXPECT_TRUE(state::LevelStart) << "a tap on the grown menu's Play did not start the level";
            }
        }
    }
}

}  // namespace
}  // namespace hr
