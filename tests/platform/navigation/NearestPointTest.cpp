/*
 * Checks which mesh point a nearest-point query returns, and when it must return nothing. A table
 * of queries runs against one field with a block in its middle; the separate tests then vary what
 * the mesh is made from: no ground, agents of different radii, and ground added after a first
 * build. Queries go straight to the fixture's NavWorld, several of them without running a frame
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "NavFixture.h"

namespace hr {
namespace {

using test::NavFixture;

struct NearestCase {
    const char* name;
    Vec3 point;
    float maxDistance;
    std::optional<Vec3> expected;  // nothing: not found
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

// A 30 m field (edges at ±15, kept 0.5 m clear) with a 4 m block in its middle (±2.5 clear).
TEST_P(Nearest, FindsTheClosestWalkablePointWithinReach) {
    const NearestCase& c = GetParam();
    NavFixture f;
    f.field();
    f.blocker({0, 1, 0}, {4, 2, 4});
    std::optional<Vec3> p = f.world().nearestPoint(c.point, c.maxDistance);
    // From here on both values are set or both are empty, so the single check below covers the two
    // dereferences.
    ASSERT_EQ(p.has_value(), c.expected.has_value());
    if (!p) return;
    // Within a cell and a half of where the clear edge should be.
    EXPECT_NEAR(p->x, c.expected->x, 0.3f);
    EXPECT_NEAR(p->y, c.expected->y, 0.15f);
    EXPECT_NEAR(p->z, c.expected->z, 0.3f);
    // The reach is measured in three dimensions, so height counts: a point 1.5 m above the field
    // needs a reach of at least 1.5 m.
    EXPECT_LE(distance(*p, c.point), c.maxDistance + 1e-3f);
}

// The two edge cases share one point: from x = 15.5 to the clear edge at 14.5 is 1 m, inside a
// reach of 2 but outside 0.5. Negative reach and a NaN coordinate must come back as not found.
INSTANTIATE_TEST_SUITE_P(Navigation, Nearest,
                         ::testing::Values(NearestCase{"OnTheField", {6, 0, 6}, 1, Vec3{6, 0, 6}},
                                           NearestCase{"AboveTheField", {6, 1.5f, -6}, 2, Vec3{6, 0, -6}},
                                           NearestCase{"JustPastTheEdge", {15.5f, 0, 3}, 2, Vec3{14.5f, 0, 3}},
                                           NearestCase{"PastTheEdgeOutOfReach", {15.5f, 0, 3}, 0.5f, std::nullopt},
                                           NearestCase{"BesideTheBlock", {0, 0, 2}, 1.5f, Vec3{0, 0, 2.5f}},
                                           NearestCase{"FarAway", {100, 0, 100}, 10, std::nullopt},
                                           NearestCase{"NegativeReach", {6, 0, 6}, -1, std::nullopt},
                                           NearestCase{"NotANumber", {NAN, 0, 0}, 5, std::nullopt}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavWorld, NearestPointWithoutGroundIsNotFound) {
    NavFixture f;
    f.agent({0, 0, 0});
    EXPECT_FALSE(f.world().nearestPoint({0, 0, 0}, 5));
}

// With no radius set, the mesh keeps the widest agent's body clear of blockers and edges.
TEST(NavWorld, MeshKeepsTheWidestAgentClear) {
    NavFixture f;
    f.field();
    f.blocker({0, 1, 0}, {4, 2, 4});
    f.agent({8, 0, 8}).radius = 0.4f;
    f.agent({-8, 0, 8}).radius = 1.2f;
    std::optional<Vec3> p = f.world().nearestPoint({0, 0, 2}, 3);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(f.world().agentRadius(), 1.2f);
    // The block's face is at z = 2, so the widest radius puts the edge at 3.2 and the accepted
    // range is 3.18 to 3.5. Using the 0.4 m agent instead would give about 2.4 and fail.
    EXPECT_GE(p->z, 2 + 1.2f - 0.02f);
    EXPECT_LT(p->z, 2 + 1.2f + 0.3f);
}

TEST(NavWorld, GroundAddedAfterTheBuildIsWalkableFromTheNextQuery) {
    NavFixture f;
    f.field(10);
    f.frames(1);
    EXPECT_FALSE(f.world().nearestPoint({20, 0, 0}, 1));
    SceneObject& far = f.scene->create("FarField");
    far.setPosition({20, 0, 0});
    far.addComponent<NavGround>().size = {10, 0, 10};
    // No frame runs between adding the ground and this call, so the query itself has to bring the
    // mesh up to date.
    EXPECT_TRUE(f.world().nearestPoint({20, 0, 0}, 1));
}

}  // namespace
}  // namespace hr
