// A tap on Play while the main menu grows in, at every frame of it (and just before): it starts
// the level or does nothing, and once the menu has grown a tap on Play always starts it. And a
// tap on any button while the shop opens or closes over the menu: it does nothing or what its
// button says, and leaves one screen on.
#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"

namespace hr {
namespace {

struct MenuRun : test::PlayedLevel {
    MenuRun() : PlayedLevel(1, [](GameSession& g) { g.engine.services().store->set(keys::Gem, kGems); }) {}
    static constexpr int kGems = 1000;  // every buy button is live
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

    // The screens a settled level can show, each alone: the main menu with the level's label,
    // the shop over the close-up, or play with its HUD.
    float shopY() { return object("UpgradeMenu").getComponent<Widget>()->anchoredPosition.y; }
    float scaleOf(std::string_view name) { return object(name).localScale().x; }
    bool menuAlone() {
        return menuScale() == 1 && scaleOf("LevelLabel") == 1 && shopY() == -1500 && !state::LevelStart &&
               scaleOf("GameUI") == 0;
    }
    bool shopAlone() {
        return shopY() == -50 && menuScale() == 0 && scaleOf("LevelLabel") == 0 && !state::LevelStart &&
               scaleOf("GameUI") == 0;
    }
    bool playAlone() { return state::LevelStart && scaleOf("GameUI") == 1 && menuScale() == 0 && shopY() == -1500; }
    // Nothing else a button could do: no step bought, no switch flipped.
    bool nothingElse() {
        return game.engine.services().store->get(keys::Gem) == kGems && game.engine.services().switches.sound &&
               game.engine.services().switches.vibration;
    }
    Vec2 centreOf(std::string_view name) { return widgetRect(object(name)).centre(); }
    // Until the intro's menu stands still, then a tap on Upgrades.
    void openShop() {
        frames(200);
        tap(centreOf("Upgrades"), 6);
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

// Where a finger lands: where the button stood before the transition (aimed at it then), or
// on the button as drawn at the moment of the press (chasing it).
struct ShopTap {
    const char* button;
    bool closing;  // the shop closes over the field; else it opens over the menu
    bool asDrawn;
};
const ShopTap kShopTaps[] = {
    {"Play", false, false},       {"Upgrades", false, false},    {"Sound", false, false}, {"Close Shop", false, true},
    {"Close Shop", false, false}, {"Speed Buy", false, true},    {"Play", true, true},    {"Upgrades", true, true},
    {"Close Shop", true, true},   {"Capacity Buy", true, false},
};

TEST(MenuTaps, ATapWhileTheShopOpensOrClosesDoesNothingButCloseCloses) {
    // Frames: opening is two moves of 1 s, closing one; the last few are left to the settled
    // screen, whose buttons work.
    constexpr int kOpening = 120, kClosing = 60, kSettled = 130;
    for (const ShopTap& c : kShopTaps) {
        // Where the button stands still, on the screen the transition leaves.
        Vec2 still;
        {
            MenuRun run;
            run.openShop();
            if (!c.closing) run.frames(kSettled);
            still = run.centreOf(c.button);
        }
        const bool isClose = std::string_view(c.button) == "Close Shop";
        int closedBySlidingClose = 0;
        for (int held : {1, 6}) {
            for (int at = 0; at < (c.closing ? kClosing : kOpening) - 3; at += 3) {
                SCOPED_TRACE(std::string(c.button) + (c.closing ? " while the shop closes" : " while it opens") +
                             (c.asDrawn ? ", as drawn" : ", where it stood") + ", down at frame " + std::to_string(at) +
                             " for " + std::to_string(held));
                MenuRun run;
                run.openShop();
                if (c.closing) {
                    run.frames(kSettled);
                    ASSERT_TRUE(run.shopAlone());
                    run.tap(run.centreOf("Close Shop"), 6);
                }
                run.frames(at);
                const Vec2 point = c.asDrawn ? run.centreOf(c.button) : still;
                if (!contains(Rect{{0, 0}, kCanvasSize}, point)) continue;  // off the screen: no finger there
                const Rect closeAtPress = widgetRect(run.object("Close Shop"));
                Input& input = *run.game.engine.services().input;
                input.setPointer(true, point);
                run.frames(held);
                // Pressed and let go on Close as it slides: the tap is Close's.
                const bool onClose =
                    contains(closeAtPress, point) && contains(widgetRect(run.object("Close Shop")), point);
                input.setPointer(false, point);
                run.frames(kSettled);

                if (!c.closing && isClose && onClose) ++closedBySlidingClose;
                if (c.closing || (isClose && onClose)) {
                    EXPECT_TRUE(run.menuAlone()) << "the menu back, alone";
                } else {
                    EXPECT_TRUE(run.shopAlone()) << "the shop open, alone";
                }
                EXPECT_TRUE(run.nothingElse()) << "a step bought or a switch flipped";
            }
        }
        if (isClose && !c.closing) {
            EXPECT_GE(closedBySlidingClose, 4) << "Close caught as the panel slides in";
        }
    }
}

}  // namespace
}  // namespace hr
