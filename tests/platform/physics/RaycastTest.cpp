/*
 * Checks raycasts against the physics world: which collider is hit, at what distance and with what
 * normal. The tests place shapes at known positions, cast a ray and compare with distances worked
 * out by hand. No test here runs a physics step, so they also require that queries see new,
 * changed and deactivated colliders at once. Colliders that contain the ray's origin are expected
 * to be skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"

namespace hr {
namespace {

using test::PhysicsFixture;

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Grass patches as the field lays them out: half extents 0.2, 0.5 apart.
struct Field : PhysicsFixture {
    // Patch centres are at x 0, 0.5 and 1, each reaching 0.2 either way, which leaves gaps of 0.1.
    // From one centre the next patch's face is 0.5 - 0.2 = 0.3 away.
    Field() {
        const char* names[] = {"p0", "p1", "p2"};
        for (int i = 0; i < 3; ++i) boxObject(names[i], {0.5f * i, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
    }
};

TEST(Raycast, FromInsideAPatchSkipsItAndFindsTheNext) {
    Field f;
    auto hit = f.world().raycast({0, 0, 0}, {1, 0, 0}, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "p1");
    EXPECT_TRUE(hit->collider->isTrigger());
    EXPECT_NEAR(hit->distance, 0.3f, 1e-5f);
    expectNear(hit->point, {0.3f, 0, 0});
    expectNear(hit->normal, {-1, 0, 0});
    EXPECT_EQ(f.hitName({0.5f, 0, 0}, {-1, 0, 0}, 0.5f), "p0");
    EXPECT_EQ(f.hitName({0.5f, 0, 0}, {1, 0, 0}, 0.5f), "p2");
    EXPECT_EQ(f.hitName({0, 0, 0}, {1, 0, 0}, 0.25f), "") << "the next patch is 0.3 away";
    EXPECT_EQ(f.hitName({0, 0, 0}, {0, 0, 1}, 0.5f), "") << "no neighbour that way";
    EXPECT_EQ(f.hitName({1, 0, 0}, {1, 0, 0}, 10), "") << "the last patch of the row";
}

TEST(Raycast, AnOriginInsideSeveralCollidersSkipsThemAll) {
    Field f;
    // Reaches x 0.3 either way, so the origin is inside both this box and p0. Its far face lies
    // level with p1's near face, and a hit on the way out of it must not be reported.
    f.boxObject("big", {0, 0, 0}, {0.6f, 1, 1}, false);
    EXPECT_EQ(f.hitName({0, 0, 0}, {1, 0, 0}, 1), "p1");
}

TEST(Raycast, NearestWinsWhetherTriggerOrSolid) {
    PhysicsFixture f;
    SceneObject& trigger = f.boxObject("trigger", {2, 0, 0}, {1, 1, 1}, true);
    f.boxObject("wall", {4, 0, 0}, {1, 1, 1}, false);
    EXPECT_EQ(f.hitName({}, {1, 0, 0}, 10), "trigger");
    // Deactivation has to count for the very next query, with no step in between.
    trigger.setActive(false);
    EXPECT_EQ(f.hitName({}, {1, 0, 0}, 10), "wall");
    EXPECT_EQ(f.hitName({}, {1, 0, 0}, 3.4f), "") << "the wall's face is 3.5 away";
    EXPECT_EQ(f.hitName({}, {7, 0, 0}, 10), "wall") << "the direction need not be unit length";
}

TEST(Raycast, DegenerateQueriesFindNothing) {
    PhysicsFixture f;
    f.boxObject("box", {2, 0, 0}, {1, 1, 1}, false);
    EXPECT_FALSE(f.world().raycast({}, {0, 0, 0}, 10));
    EXPECT_FALSE(f.world().raycast({}, {1, 0, 0}, 0));
    EXPECT_FALSE(f.world().raycast({}, {1, 0, 0}, -1));
    EXPECT_FALSE(f.world().raycast({}, {1, 0, 0}, std::numeric_limits<float>::quiet_NaN()));
    // Unlike NaN, an infinite range is valid and means no limit.
    EXPECT_EQ(f.hitName({}, {1, 0, 0}, std::numeric_limits<float>::infinity()), "box");
}

TEST(Raycast, ExactDistancesForEveryShape) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;  // the target object starts at (5, 0, 0)
        Vec3 origin;
        float distance;
        Vec3 normal;
    };
    // A unit box turned 45 degrees about y points an edge at the ray, this far from its centre.
    const float halfDiagonal = std::sqrt(2.0f) / 2;
    const Case cases[] = {
        {"box turned 45 degrees",
         [](SceneObject& o) {
             // The ray runs at z 0.1, beside the edge, so it meets one face with a definite
             // normal. That face recedes by 0.1 there: 5 - 0.707 + 0.1 = 4.393.
             o.setEulerAngles({0, 45, 0});
             o.addComponent<BoxCollider>();
         },
         {0, 0, 0.1f},
         5 - halfDiagonal + 0.1f,
         {-halfDiagonal, 0, halfDiagonal}},
        {"box near its corner, past the rounding a margin would add",
         [](SceneObject& o) { o.addComponent<BoxCollider>(); },
         {0, 0.499f, 0.499f},
         4.5f,
         {-1, 0, 0}},
        {"box stretched by its object's scale",
         [](SceneObject& o) {
             // The default width of 1 becomes 4, so the face is at 5 - 2 = 3.
             o.setLocalScale({4, 1, 1});
             o.addComponent<BoxCollider>();
         },
         {0, 0, 0},
         3,
         {-1, 0, 0}},
        {"box centre turned with its object",
         [](SceneObject& o) {
             // If the centre offset ignored the rotation, the box would sit at (6, 0, 0) and a ray
             // at z -1 would miss it.
             o.setEulerAngles({0, 90, 0});
             o.addComponent<BoxCollider>().setCenter({1, 0, 0});  // lands at (5, 0, -1)
         },
         {0, 0, -1},
         4.5f,
         {-1, 0, 0}},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(1); }, {0, 0, 0}, 4, {-1, 0, 0}},
        {"sphere takes the largest scale",
         [](SceneObject& o) {
             // A sphere cannot stretch along one axis, so the 3 applies to the whole radius: 0.5 *
             // 3 = 1.5, and 5 - 1.5 = 3.5 even though x is unscaled.
             o.setLocalScale({1, 3, 1});
             o.addComponent<SphereCollider>();
         },
         {0, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"capsule along the ray",
         [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.setDirection(0);
             // The height includes both caps: the half length is 2, so the tip is at 5 - 2 = 3.
             c.setHeight(4);
         },
         {0, 0, 0},
         3,
         {-1, 0, 0}},
        {"capsule upright, side",
         [](SceneObject& o) { o.addComponent<CapsuleCollider>().setHeight(4); },
         {0, 1.2f, 0},
         4.5f,
         {-1, 0, 0}},
        {"capsule upright, cap",  // the cap's centre is at y 1.5; at y 1.8 it is 0.4 wide
         [](SceneObject& o) { o.addComponent<CapsuleCollider>().setHeight(4); },
         {0, 1.8f, 0},
         4.6f,
         {-0.8f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so no earlier target can be hit.
        PhysicsFixture f;
        SceneObject& o = f.object("target", {5, 0, 0});
        // Runs after the object is placed at (5, 0, 0), so a case only turns, scales or equips it.
        c.make(o);
        auto hit = f.world().raycast(c.origin, {1, 0, 0}, 10);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        expectNear(hit->normal, c.normal);
    }
}

TEST(Raycast, SeesCollidersConfiguredAfterTheyWereAddedBeforeAnyStep) {
    PhysicsFixture f;
    SceneObject& o = f.object("late", {3, 0, 0});
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    auto hit = f.world().raycast({}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2, 1e-5f);
    // The first ray has already made the world take in the box at size 2, so this checks that a
    // later change replaces it: the face moves from 3 - 1 = 2 to 3 - 2 = 1.
    box.setSize({4, 2, 2});
    EXPECT_NEAR(f.world().raycast({}, {1, 0, 0}, 10)->distance, 1, 1e-5f) << "a changed size is picked up";
}

}  // namespace
}  // namespace hr
