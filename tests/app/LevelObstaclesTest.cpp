// The things in the way on every level of the scene list past the first: each blocks the vehicle
// (the autoplayer's view of the field counts it as solid) and the villagers (the navigation mesh
// has a hole where it stands), and none stands on a zone, so each level can still be won.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSession.h"
#include "autoplay/FieldView.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace hr {
namespace {

TEST(LevelObstacles, EachBlocksTheVehicleAndTheVillagersAndKeepsOffTheZones) {
    int seen = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        CommandLine cmd;
        cmd.mode = CommandLine::Mode::Headless;
        cmd.scene = level;
        GameSession game(cmd);
        StartHooks hooks;
        hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
        std::ostringstream err;
        ASSERT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
        for (int f = 0; f < 3; ++f) ASSERT_EQ(game.frame(err), 0) << err.str();
        Scene& scene = *game.engine.scene();
        FieldView view;
        ASSERT_TRUE(view.read(scene));
        std::vector<SceneObject*> obstacles;
        scene.findAllWithTag("Obstacle", obstacles);
        std::vector<SceneObject*> tracks;
        scene.findAllWithTag("Track", tracks);
        if (level > 1) {
            EXPECT_GT(obstacles.size() + tracks.size(), 4u) << "things in the way, or tracks the fire stops at";
        }
        for (SceneObject* o : obstacles) {
            const Vec2 at = ground(o->position());
            bool solid = false;
            for (const Footprint& s : view.solid) solid = solid || s.contains(at, 0);
            EXPECT_TRUE(solid) << o->name() << " is not solid to the vehicle";
            EXPECT_FALSE(scene.system<NavWorld>().nearestPoint(o->position(), 0.2f)) << o->name() << " walkable";
            for (const std::optional<Vec2>& zone : {view.barn, view.sale, view.house, view.gate}) {
                ASSERT_TRUE(zone);
                EXPECT_GT((*zone - at).length(), 2.5f) << o->name() << " on a zone";
            }
            ++seen;
        }
    }
    EXPECT_GT(seen, 150);
}

}  // namespace
}  // namespace hr
