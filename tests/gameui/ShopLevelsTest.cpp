// The shop turns the parked vehicle in place on every level's start plot: nothing in the field
// may be cut, loaded or touched by it before Play.
#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/store/Store.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScriptAccess.h"

namespace hr {
namespace {

struct LevelMenu : test::PlayedLevel {
    using PlayedLevel::PlayedLevel;
    // Frames, noting any zone the vehicle stands in and any fire on it.
    void play(double seconds) {
        for (long end = game.framesPlayed + static_cast<long>(seconds * 60); game.framesPlayed < end;) {
            frames(1);
            PlayerScriptAccess v{*scene().findObjectOfType<PlayerScript>()};
            touched = touched || v.inbarnplace() || v.inhouseplace() || v.innewlevelplace() || v.onfired() ||
                      state::onfire != 0;
        }
    }
    // How many objects carry each tag a touch of the vehicle gives or takes (a cut patch
    // turns from "Grass" to "CollectedGrass" and throws a "RedHay" piece).
    std::vector<size_t> field() {
        std::vector<size_t> n;
        for (std::string_view tag :
             {tags::Grass, tags::CollectedGrass, tags::RedHay, tags::Mushroom, tags::BurningGrass, tags::BurnedGrass}) {
            std::vector<SceneObject*> found;
            scene().findAllWithTag(tag, found);
            n.push_back(found.size());
        }
        return n;
    }

    bool touched = false;
};

TEST(ShopOnEveryLevel, OpeningAndClosingItBeforePlayCutsNothing) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelMenu run(level);
        run.play(3.5);  // the intro, then the menu
        ASSERT_EQ(run.scene().index(), level);
        const std::vector<size_t> before = run.field();
        ASSERT_GT(before[0], 0u);
        UIScript* ui = run.scene().findObjectOfType<UIScript>();
        ASSERT_NE(ui, nullptr);
        // Twice, and once closed halfway through the turn.
        for (double open : {2.5, 2.5, 0.5}) {
            ui->upgradebtn();
            run.play(open);
            ui->Closeupgrade();
            run.play(1.5);
        }
        EXPECT_EQ(run.game.engine.services().store->get(keys::Grass), 0);
        EXPECT_EQ(run.field(), before) << "patches cut (Grass, CollectedGrass, RedHay, ...)";
        EXPECT_FALSE(run.touched) << "the vehicle stood in a zone or caught fire";
    }
}

}  // namespace
}  // namespace hr
