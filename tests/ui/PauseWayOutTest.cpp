// A level that can no longer be won can still be left: the pause panel offers Retry (the level
// again, as the end panel's Retry) and the menu beside Resume, each big enough for a thumb.
#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widgets.h"

namespace hr {
namespace {

constexpr float kThumb = 96;  // 48 dp on the 720 x 1280 canvas

struct PausedLevel : test::PlayedLevel {
    // Level 3 played, with level 5 the last one completed: the menu opens level 6.
    PausedLevel()
        : PlayedLevel(3, [](GameSession& g) {
              g.store.store->set(keys::Level, 5);
              g.store.store->set(keys::Gem, 7);
          }) {
        frames(4 * 60);
        tap(*button("playbtn"));
        frames(2 * 60);
        store().set(keys::Cash, 4);
        store().set(keys::Grass, 2);
        tap(*button("pausebtn"));
        frames(2);
    }
    Store& store() { return *game.engine.services().store; }
    // The button on screen that does `operation`, active and on top at its centre.
    SceneObject* button(std::string_view operation) {
        for (SceneObject* o : scene().objects()) {
            const Button* b = o->getComponent<Button>();
            if (b && b->operation == operation && o->activeInHierarchy() &&
                topWidgetAt(scene(), widgetRect(*o).centre()) == o)
                return o;
        }
        return nullptr;
    }
    void tap(const SceneObject& b) {
        Input& input = *game.engine.services().input;
        const Vec2 at = widgetRect(b).centre();
        input.setPointer(true, at);
        frames(3);
        input.setPointer(false, at);
        frames(1);
    }
};

TEST(PauseWayOut, ThePausePanelOffersResumeRetryAndTheMenuEachBigEnough) {
    PausedLevel level;
    ASSERT_EQ(level.game.engine.services().time.timeScale, 0) << "paused";
    for (const char* op : {"resumebtn", "retrybtn", "menubtn"}) {
        SCOPED_TRACE(op);
        SceneObject* b = level.button(op);
        ASSERT_NE(b, nullptr) << "not on the pause panel";
        EXPECT_EQ(b->parent(), level.scene().find("PauseMenu"));
        const Vec2 size = widgetRect(*b).size();
        EXPECT_GE(size.x, kThumb);
        EXPECT_GE(size.y, kThumb);
    }
}

TEST(PauseWayOut, RetryPlaysTheLevelAgainAndTheMenuOpensThePlayersLevel) {
    struct Case {
        const char* op;
        int scene;  // the level whose menu comes up
    };
    for (const Case& c : {Case{"retrybtn", 3}, Case{"menubtn", 6}}) {
        SCOPED_TRACE(c.op);
        PausedLevel level;
        SceneObject* b = level.button(c.op);
        ASSERT_NE(b, nullptr);
        level.tap(*b);
        level.frames(4 * 60);
        EXPECT_EQ(level.scene().index(), c.scene);
        EXPECT_FALSE(state::LevelStart) << "at its menu";
        EXPECT_EQ(level.game.engine.services().time.timeScale, 1);
        EXPECT_NE(level.button("playbtn"), nullptr) << "the menu is up";
        EXPECT_EQ(level.store().get(keys::Gem), 7 + 4 + 2) << "the earnings banked, as the end panel's Retry does";
        EXPECT_EQ(level.store().get(keys::Level), 5);
    }
}

}  // namespace
}  // namespace hr
