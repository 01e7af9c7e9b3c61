// The shop turns the parked vehicle in place wherever each level parks it: nothing in the field
// may be cut, loaded or touched by it before Play, and no villager has walked into it by the
// time the menu shows; the shop and the menu take turns on the screen. And each level opens on
// its own name.
#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "levelflow/GameState.h"
#include "levelflow/StoredKeys.h"
#include "platform/store/Store.h"
#include "platform/widgets/Widgets.h"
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
        std::vector<SceneObject*> seated;
        run.scene().findAllWithTag(tags::PickedPeople, seated);
        EXPECT_TRUE(seated.empty()) << "a villager walked into the vehicle in the intro";
        UIScript* ui = run.scene().findObjectOfType<UIScript>();
        ASSERT_NE(ui, nullptr);
        SceneObject& vehicle = *run.scene().findWithTag(tags::Player);
        const Vec3 parked = vehicle.position(), heading = vehicle.forward();
        auto shopY = [&] { return run.object("UpgradeMenu").getComponent<Widget>()->anchoredPosition.y; };
        auto scaleOf = [&](std::string_view name) { return run.object(name).localScale().x; };
        // Twice, and once closed halfway through the turn, before its panel came.
        for (double open : {2.5, 2.5, 0.5}) {
            ui->upgradebtn();
            run.play(open);
            if (open > 2) {
                EXPECT_EQ(shopY(), -50);
                EXPECT_EQ(scaleOf("MainMenu"), 0) << "the menu stands aside for the shop";
                EXPECT_EQ(scaleOf("LevelLabel"), 0) << "the level's label off the close-up";
            }
            ui->Closeupgrade();
            run.play(1.5);
            EXPECT_EQ(shopY(), -1500) << "the shop closed after " << open << " s";
            EXPECT_EQ(scaleOf("MainMenu"), 1) << "and the menu back";
            EXPECT_EQ(scaleOf("LevelLabel"), 1);
        }
        EXPECT_EQ(run.game.engine.services().store->get(keys::Grass), 0);
        EXPECT_EQ(run.field(), before) << "patches cut (Grass, CollectedGrass, RedHay, ...)";
        EXPECT_FALSE(run.touched) << "the vehicle stood in a zone or caught fire";
        EXPECT_LT((vehicle.position() - parked).length(), 0.01f) << "back where the level parks it";
        EXPECT_LT((vehicle.forward() - heading).length(), 0.01f) << "and facing the way it did";
    }
}

// Each level opens on its own name, which goes a moment after Play.
TEST(LevelNames, EachLevelShowsItsOwnNameUntilAMomentIntoPlay) {
    std::set<std::string> names;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelMenu run(level);
        run.play(3);
        SceneObject* shown = run.scene().find("LevelName");
        ASSERT_NE(shown, nullptr);
        const TextLabel& label = *shown->getComponent<TextLabel>();
        EXPECT_TRUE(label.isActiveAndEnabled());
        EXPECT_TRUE(names.insert(label.text).second) << "\"" << label.text << "\" twice";
        run.scene().findObjectOfType<UIScript>()->playbtn();
        run.play(2);
        EXPECT_TRUE(label.isActiveAndEnabled()) << "2 s into play";
        run.play(1);
        EXPECT_FALSE(label.isActiveAndEnabled()) << "3 s into play";
    }
    EXPECT_EQ(names.size(), 20u);
}

}  // namespace
}  // namespace hr
