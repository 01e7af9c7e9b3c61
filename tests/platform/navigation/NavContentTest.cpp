/*
 * Checks that navigation components can be found and filled through their registered fields, and
 * that unusable values cost only the component that holds them. Names are looked up in a registry
 * first, then values are written through the same kind of field entries into a live obstacle,
 * whose effect is read off the mesh. The last test puts bad and good content in one scene and
 * relies on the log lines that NavFixture collects.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/scene/FieldCodecs.h"

namespace hr {
namespace {

using test::NavFixture;

TEST(NavigationComponents, SceneFilesKnowThemAndTheirFields) {
    ComponentRegistry registry;
    registerNavigationComponents(registry);
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } expected[] = {
        {"NavGround", {"center", "size"}},
        {"NavBlocker", {"center", "size"}},
        {"NavAgent", {"speed", "radius", "height", "acceleration", "stoppingDistance", "isStopped"}},
        {"NavObstacle", {"shape", "center", "size", "radius", "height", "carving"}},
    };
    for (const auto& e : expected) {
        const ComponentType* t = registry.find(e.type);
        ASSERT_NE(t, nullptr) << e.type;
        for (const char* name : e.fields) EXPECT_NE(t->field(name), nullptr) << e.type << "." << name;
    }
}

TEST(NavigationComponents, FieldsSetFromSceneDataReachTheComponent) {
    NavFixture f;
    f.field();
    SceneObject& o = f.scene->create("Patch");
    NavObstacle& ob = o.addComponent<NavObstacle>();
    const ComponentType& t = componentType<NavObstacle>();
    FieldContext ctx;
    t.field("shape")->set(ob, Json("cylinder"), ctx);
    t.field("radius")->set(ob, Json(1.5), ctx);
    t.field("carving")->set(ob, Json(true), ctx);
    f.frames(1);
    EXPECT_TRUE(ob.carving());
    EXPECT_TRUE(ob.carved());
    // The point lies 1.2 m from the centre and its reach of 0.2 m ends at 1.4 m, still inside the
    // radius of 1.5 m.
    EXPECT_FALSE(f.world().nearestPoint({1.2f, 0, 0}, 0.2f));
}

// Bad content is named in the log and left out; everything else still works.
TEST(NavigationComponents, BadValuesAreReportedByObjectAndLeftOut) {
    NavFixture f;
    f.field();
    f.scene->create("Pond").addComponent<NavGround>().size = {-4, 0, 4};
    f.blocker({5, 1, 5}, {2, 0, 2}, "FlatBarn");
    NavObstacle& odd = f.obstacle({-5, 0.5f, 0}, "cone", "OddPatch");
    odd.setCarving(true);
    NavAgent& a = f.agent({0, 0, 0}, "Walker");
    // Only the radius is bad, so the agent must still accept a destination and walk.
    a.radius = -1;
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    f.seconds(4);

    EXPECT_TRUE(f.logged("NavGround on object \"Pond\""));
    EXPECT_TRUE(f.logged("NavBlocker on object \"FlatBarn\""));
    EXPECT_TRUE(f.logged("NavObstacle on object \"OddPatch\": shape \"cone\""));
    EXPECT_TRUE(f.logged("NavAgent on object \"Walker\": radius"));
    EXPECT_FALSE(odd.carved());
    // The straight way to x = 8 runs through x = 5, where the flat blocker stands; arriving within
    // 4 seconds takes an average of almost 2 m/s.
    EXPECT_LT(test::flatDistance(a.sceneObject().position(), {8, 0, 0}), 0.2f);
}

}  // namespace
}  // namespace hr
