// What the autoplayer reads of level 1 agrees with the scene: the zones, the price on the
// gate, the patches, the fire, the villagers and the solid outlines (the barn's among them,
// the ground under the field not).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/GameSession.h"
#include "autoplay/FieldView.h"
#include "fieldobjects/PeopleScript.h"
#include "levelflow/GameState.h"
#include "vehicle/PlayerScript.h"

namespace hr {
namespace {

TEST(FieldView, LevelOneReadsAsTheSceneHoldsIt) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.scene = 1;
    GameSession game(cmd);
    StartHooks hooks;
    hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
    std::ostringstream err;
    ASSERT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
    for (int f = 0; f < 5; ++f) ASSERT_EQ(game.frame(err), 0) << err.str();
    const Scene& scene = *game.engine.scene();

    FieldView view;
    ASSERT_TRUE(view.read(scene));
    EXPECT_TRUE(view.barn && view.sale && view.house && view.gate);
    const PlayerScript* vehicle = scene.findWithTag(tags::Player)->getComponent<PlayerScript>();
    EXPECT_EQ(view.price, PlayerScript::parsePrice(vehicle->unlocktxt->text));
    EXPECT_EQ(view.grass.size(), scene.countWithTag(tags::Grass));
    EXPECT_EQ(view.fire.size(), scene.countWithTag(tags::BurningGrass));
    std::vector<PeopleScript*> people;
    scene.findObjectsOfType(people);
    EXPECT_EQ(view.villagers.size(), people.size());
    EXPECT_EQ(view.passengers, 0);
    EXPECT_FALSE(view.full);

    const Vec2 barn = ground(scene.find("Barn")->position());
    EXPECT_TRUE(
        std::any_of(view.solid.begin(), view.solid.end(), [&](const Footprint& s) { return s.contains(barn, 0); }));
    // Open ground in the middle of the field is no one's outline, though the ground's box lies
    // under all of it.
    const Vec2 field = view.grass.front().at;
    EXPECT_TRUE(
        std::none_of(view.solid.begin(), view.solid.end(), [&](const Footprint& s) { return s.contains(field, 0); }));
}

}  // namespace
}  // namespace hr
