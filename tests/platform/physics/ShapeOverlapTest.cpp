/*
 * Checks the exact overlap and containment tests of ColliderShape for boxes, spheres and capsules.
 * The three small builders fill in just the fields their kind needs, and a table of pairs goes
 * through overlaps() in both directions. Separated pairs lie close enough for their world bounds
 * to overlap, so an answer taken from the bounds alone would fail. Shapes that merely touch count
 * as overlapping, and a point on the surface counts as contained.
 */
#include <gtest/gtest.h>

#include "platform/physics/ColliderShape.h"

namespace hr {
namespace {

using Kind = ColliderShape::Kind;

ColliderShape box(Vec3 c, Vec3 half, Vec3 euler = {}) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.halfExtents = half;
    s.rotation = Quat::euler(euler);
    return s;
}

ColliderShape sphere(Vec3 c, float r) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}

// halfSegment is half the core line without the round caps, so the capsule reaches halfSegment + r
// from its centre along its axis. Axis 0, 1 or 2 picks local x, y or z, and the Euler turn comes
// on top of that.
ColliderShape capsule(Vec3 c, float r, float halfSegment, uint8_t axis, Vec3 euler = {}) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.center = c;
    s.radius = r;
    s.halfSegment = halfSegment;
    s.axis = axis;
    s.rotation = Quat::euler(euler);
    return s;
}

// Each pair is chosen so that the world-aligned boxes around the shapes overlap, and for the
// separated ones only the exact shapes tell them apart.
TEST(ShapeOverlap, ExactForEveryPairOfKinds) {
    struct Case {
        const char* name;
        ColliderShape a, b;
        bool overlap;
    };
    // Near and far variants straddle the limit by a small margin. The sphere at 0.9 is 0.4 past
    // the corner on three axes, 0.693 away against a radius of 0.6; at 0.8 it is 0.52 away. The
    // turned box at 0.9 has its nearest edge at x + z = 0.8, beyond 0.707, and at 0.8 it comes to
    // 0.6.
    const Case cases[] = {
        {"boxes touching faces", box({}, {0.5f, 0.5f, 0.5f}), box({1, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        // A unit box turned 45 degrees is a diamond whose edge runs along x + z = 0.707.
        {"turned box short of a corner", box({}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}),
         box({0.9f, 0, 0.9f}, {0.5f, 0.5f, 0.5f}), false},
        {"turned box into a corner", box({}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}), box({0.8f, 0, 0.8f}, {0.5f, 0.5f, 0.5f}),
         true},
        // No face of either box separates these; only a cross of two edges does.
        {"boxes apart across their edges", box({}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}),
         box({-0.04f, -1.02f, -1.19f}, {0.5f, 0.5f, 0.5f}, {30, 60, 0}), false},
        {"boxes meeting across their edges", box({}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}),
         box({-0.036f, -0.918f, -1.071f}, {0.5f, 0.5f, 0.5f}, {30, 60, 0}), true},
        {"sphere beyond a box corner", box({}, {0.5f, 0.5f, 0.5f}), sphere({0.9f, 0.9f, 0.9f}, 0.6f), false},
        {"sphere reaching a box corner", box({}, {0.5f, 0.5f, 0.5f}), sphere({0.8f, 0.8f, 0.8f}, 0.6f), true},
        {"sphere inside a box", box({}, {2, 2, 2}), sphere({0.5f, 0, 0}, 0.1f), true},
        {"spheres apart", sphere({}, 0.5f), sphere({0.8f, 0.8f, 0}, 0.6f), false},
        {"spheres touching", sphere({}, 0.5f), sphere({1.1f, 0, 0}, 0.6f), true},
        {"capsule beside a box edge", box({}, {0.5f, 0.5f, 0.5f}), capsule({0.9f, 0, 0.9f}, 0.5f, 1, 1), false},
        {"capsule over a box edge", box({}, {0.5f, 0.5f, 0.5f}), capsule({0.8f, 0, 0.8f}, 0.5f, 1, 1), true},
        // Along x + z = 1.5, 0.354 from the box's corner.
        {"capsule passing a box corner", box({}, {0.5f, 0.5f, 0.5f}),
         capsule({0.75f, 0, 0.75f}, 0.3f, 1, 0, {0, 45, 0}), false},
        {"capsule grazing a box corner", box({}, {0.5f, 0.5f, 0.5f}),
         capsule({0.75f, 0, 0.75f}, 0.4f, 1, 0, {0, 45, 0}), true},
        {"capsule lying across a box top", box({}, {0.5f, 0.5f, 0.5f}), capsule({0, 0.9f, 0}, 0.45f, 3, 0, {0, 30, 0}),
         true},
        // The tilted one comes within 0.433 and 0.39 of the other's segment.
        {"skew capsules apart", capsule({}, 0.2f, 1, 0), capsule({0, 0.5f, 0}, 0.2f, 1, 2, {30, 0, 0}), false},
        {"skew capsules touching", capsule({}, 0.2f, 1, 0), capsule({0, 0.45f, 0}, 0.2f, 1, 2, {30, 0, 0}), true},
        {"sphere by a capsule's cap", capsule({}, 0.5f, 1, 1), sphere({0.5f, 1.5f, 0.5f}, 0.2f), false},
        {"sphere on a capsule's side", capsule({}, 0.5f, 1, 1), sphere({0.6f, 0.2f, 0}, 0.2f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.overlaps(c.b), c.overlap);
        EXPECT_EQ(c.b.overlaps(c.a), c.overlap) << "either way round";
        Vec3 alo, ahi, blo, bhi;
        c.a.bounds(alo, ahi);
        c.b.bounds(blo, bhi);
        // Guards the table itself: a new separated case whose bounds are already apart would pass
        // without exercising the exact test. The comparisons include equality because the first
        // pair shares just a face.
        EXPECT_TRUE(alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
                    blo.z <= ahi.z)
            << "the case needs overlapping bounds";
    }
}

TEST(ShapeOverlap, ContainsCountsTheSurface) {
    ColliderShape b = box({1, 0, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(b.contains({1.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(b.contains({1.51f, 0, 0}));
    // The core line runs from z = -1 to 1. The point at z = 1 is exactly 0.5 from its end; at z =
    // 1.1 it is about 0.51 away, just past the cap.
    ColliderShape c = capsule({}, 0.5f, 1, 2);
    EXPECT_TRUE(c.contains({0, 0.5f, 1}));
    EXPECT_FALSE(c.contains({0, 0.5f, 1.1f}));
}

}  // namespace
}  // namespace hr
