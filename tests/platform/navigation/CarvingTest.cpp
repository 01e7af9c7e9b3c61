#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

namespace hr {
namespace {

using test::flatDistance;
using test::NavFixture;

// How far a point lies inside an obstacle's footprint at the origin, widened by `margin`;
// negative outside.
struct Footprint {
    const char* name;
    const char* shape;
    Vec3 size;     // box
    float radius;  // cylinder
    float inside(Vec3 p, float margin) const {
        if (std::string(shape) == "cylinder") return radius + margin - std::hypot(p.x, p.z);
        return std::min(size.x * 0.5f + margin - std::fabs(p.x), size.z * 0.5f + margin - std::fabs(p.z));
    }
};

NavObstacle& place(NavFixture& f, const Footprint& fp) {
    NavObstacle& o = f.obstacle({0, 0.5f, 0}, fp.shape);
    o.size = fp.size;
    o.radius = fp.radius;
    return o;
}

class Carving : public ::testing::TestWithParam<Footprint> {};

TEST_P(Carving, AgentWalksAroundTheHoleKeepingItsBodyOut) {
    NavFixture f;
    f.field();
    NavObstacle& o = place(f, GetParam());
    o.setCarving(true);
    NavAgent& a = f.agent({-8, 0, 0.3f});
    ASSERT_TRUE(a.setDestination({8, 0, -0.3f}));
    float deepest = -1e9f;
    ASSERT_TRUE(
        f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 15,
                   [&] { deepest = std::max(deepest, GetParam().inside(a.sceneObject().position(), a.radius)); }));
    EXPECT_LT(deepest, 0.02f) << "the body reached into the obstacle";
    EXPECT_TRUE(o.carved());
}

TEST_P(Carving, SwitchedOnMidWalkIsCarvedAtOnceAndWalkedAround) {
    NavFixture f;
    f.field();
    NavObstacle& o = place(f, GetParam());
    NavAgent& a = f.agent({-8, 0, 0.3f});
    ASSERT_TRUE(a.setDestination({8, 0, -0.3f}));
    ASSERT_TRUE(f.runUntil([&] { return a.sceneObject().position().x > -5; }, 5));
    o.setCarving(true);
    f.frames(1);
    EXPECT_TRUE(o.carved());
    float deepest = -1e9f;
    ASSERT_TRUE(
        f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 15,
                   [&] { deepest = std::max(deepest, GetParam().inside(a.sceneObject().position(), a.radius)); }));
    EXPECT_LT(deepest, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, Carving,
                         ::testing::Values(Footprint{"Box", "box", {4, 1, 4}, 0},
                                           Footprint{"Cylinder", "cylinder", {}, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A patch catches fire under an agent's feet: the agent is put at the nearest point outside the
// hole and walks on from there, instead of standing off the mesh for good.
TEST(NavObstacle, AgentStandingWhereAHoleIsCarvedIsPutBesideIt) {
    NavFixture f;
    f.field();
    const Footprint patch{"Patch", "box", {1, 1, 1}, 0};
    NavObstacle& o = place(f, patch);
    NavAgent& a = f.agent({0, 0, 0});
    f.frames(2);
    o.setCarving(true);
    f.frames(2);
    ASSERT_TRUE(o.carved());
    EXPECT_TRUE(a.onMesh());
    EXPECT_LT(patch.inside(a.sceneObject().position(), a.radius), 0.05f);
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 10));
    EXPECT_LT(flatDistance(a.sceneObject().position(), {6, 0, 0}), 0.2f);
}

TEST(NavObstacle, SwitchingCarvingOffOpensTheMeshAgain) {
    NavFixture f;
    f.field();
    NavObstacle& o = f.obstacle({3, 0.5f, 3}, "box");
    f.frames(1);
    EXPECT_TRUE(f.world().nearestPoint({3, 0, 3}, 0.2f));
    o.setCarving(true);
    f.frames(1);
    EXPECT_FALSE(f.world().nearestPoint({3, 0, 3}, 0.2f));
    o.setCarving(false);
    f.frames(1);
    EXPECT_FALSE(o.carved());
    EXPECT_TRUE(f.world().nearestPoint({3, 0, 3}, 0.2f));
}

TEST(NavObstacle, DisabledOrDestroyedObstacleStopsCarving) {
    NavFixture f;
    f.field();
    NavObstacle& a = f.obstacle({-4, 0.5f, 0}, "box", "A");
    NavObstacle& b = f.obstacle({4, 0.5f, 0}, "box", "B");
    a.setCarving(true);
    b.setCarving(true);
    f.frames(1);
    a.sceneObject().setActive(false);
    f.scene->destroy(b.sceneObject());
    f.frames(2);
    EXPECT_TRUE(f.world().nearestPoint({-4, 0, 0}, 0.2f));
    EXPECT_TRUE(f.world().nearestPoint({4, 0, 0}, 0.2f));
}

// More than the tile cache takes in one round of requests.
TEST(NavObstacle, ManySwitchedOnInOneFrameAreAllCarvedInThatFrame) {
    NavFixture f;
    f.field(40);
    std::vector<NavObstacle*> patches;
    for (int i = 0; i < 80; ++i) {
        Vec3 at{-15.0f + 3.0f * static_cast<float>(i % 10), 0.5f, -15.0f + 4.0f * static_cast<float>(i / 10)};
        patches.push_back(&f.obstacle(at, "cylinder"));
        patches.back()->radius = 0.4f;
    }
    f.frames(1);
    for (NavObstacle* p : patches) p->setCarving(true);
    f.frames(1);
    for (NavObstacle* p : patches) {
        EXPECT_TRUE(p->carved());
        EXPECT_FALSE(f.world().nearestPoint(p->sceneObject().position() - Vec3{0, 0.5f, 0}, 0.5f))
            << p->sceneObject().position().x << ", " << p->sceneObject().position().z;
    }
}

TEST(NavObstacle, MovingACarvingObstacleMovesItsHole) {
    NavFixture f;
    f.field();
    NavObstacle& o = f.obstacle({-3, 0.5f, 0}, "box");
    o.setCarving(true);
    f.frames(1);
    o.sceneObject().setPosition({3, 0.5f, 0});
    f.frames(1);
    EXPECT_TRUE(f.world().nearestPoint({-3, 0, 0}, 0.2f));
    EXPECT_FALSE(f.world().nearestPoint({3, 0, 0}, 0.2f));
}

TEST(NavObstacle, TurnedBoxCarvesAlongItsOwnAxes) {
    NavFixture f;
    f.field();
    NavObstacle& o = f.obstacle({0, 0.5f, 0}, "box");
    o.size = {8, 1, 1};  // long along its own x
    o.sceneObject().setEulerAngles({0, 45, 0});
    o.setCarving(true);
    f.frames(1);
    // Its x axis now points to (cos 45, 0, -sin 45).
    EXPECT_FALSE(f.world().nearestPoint({2.5f, 0, -2.5f}, 0.2f));
    EXPECT_TRUE(f.world().nearestPoint({2.5f, 0, 2.5f}, 0.2f));
}

// More tiles than the cache carves for one obstacle: carved where it can be, and said so.
// (A patch-sized obstacle reaches at most four tiles.)
TEST(NavObstacle, ObstacleWiderThanATileIsReported) {
    NavFixture f;
    f.field(40);
    NavObstacle& o = f.obstacle({0, 0.5f, 0}, "box", "BarnFire");
    o.size = {14, 1, 14};
    o.setCarving(true);
    f.frames(1);
    EXPECT_TRUE(o.carved());
    EXPECT_TRUE(f.logged("NavObstacle on object \"BarnFire\": wider than a mesh tile"));
}

// An obstacle over no tile of the mesh (a burning patch outside the walkable ground) carves
// nothing; switched on and off or moved again and again, it must not use up the room for
// obstacles that do carve.
TEST(NavObstacle, ObstacleOffTheMeshNeverUsesUpTheRoomForOthers) {
    NavFixture f;
    NavSettings small;
    small.maxObstacles = 4;
    f.world().configure(small);
    f.field();
    NavObstacle& away = f.obstacle({100, 0.5f, 100}, "box", "Away");
    NavObstacle& near = f.obstacle({3, 0.5f, 3}, "box", "Near");
    f.frames(1);
    for (int i = 0; i < 20; ++i) {
        away.setCarving(i % 2 == 0);
        away.sceneObject().setPosition({100.0f + static_cast<float>(i), 0.5f, 100});
        f.frames(1);
    }
    near.setCarving(true);
    f.frames(1);
    EXPECT_TRUE(near.carved());
    EXPECT_FALSE(f.world().nearestPoint({3, 0, 3}, 0.2f));
    EXPECT_FALSE(f.logged("carve at once"));
}

}  // namespace
}  // namespace hr
