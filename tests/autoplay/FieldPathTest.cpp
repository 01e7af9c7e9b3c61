// Following the way step by step: it reaches the target, keeps clear of fire and goes round
// solid outlines when there is room to, and is the straight line when nothing is in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "autoplay/FieldPath.h"

namespace hr {
namespace {

struct Walk {
    bool arrived = false;
    float nearestFire = std::numeric_limits<float>::max();
    bool touchedSolid = false;
};

// Steps 0.1 toward where the way leads, planning again every step, for at most 100 units.
Walk follow(Vec2 from, Vec2 to, const std::vector<Vec2>& fire, const std::vector<Footprint>& solid) {
    FieldPath path;
    Walk walk;
    Vec2 at = from;
    for (int i = 0; i < 1000 && !walk.arrived; ++i) {
        const Vec2 aim = path.plan(at, to, fire, solid);
        const Vec2 way = aim - at;
        const float l = way.length();
        at = l > 0.1f ? at + way * (0.1f / l) : aim;
        for (Vec2 f : fire) walk.nearestFire = std::min(walk.nearestFire, (f - at).length());
        for (const Footprint& s : solid) walk.touchedSolid = walk.touchedSolid || s.contains(at, 0.3f);
        walk.arrived = (to - at).length() < 0.2f;
    }
    return walk;
}

// A row of burning patches across the way, one unit apart, from x0 to x1 at height y.
std::vector<Vec2> fireRow(float x0, float x1, float y) {
    std::vector<Vec2> row;
    for (float x = x0; x <= x1; x += 1) row.push_back({x, y});
    return row;
}

TEST(FieldPath, NothingInBetweenIsTheStraightLine) {
    FieldPath path;
    EXPECT_EQ(path.plan({0, 0}, {5, 5}, fireRow(-10, -5, 0), {}), (Vec2{5, 5}));
}

TEST(FieldPath, FollowingItReachesTheTargetClearOfFireAndRoundSolids) {
    struct Case {
        const char* what;
        std::vector<Vec2> fire;
        std::vector<Footprint> solid;
    };
    const Footprint barn{{0, 5}, {1, 0}, {0, 1}, {3, 1}};
    const Footprint turned{{0, 5}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {3, 0.5f}};
    const Case cases[] = {
        {"a fire front across the way", fireRow(-3, 3, 5), {}},
        {"a box across the way", {}, {barn}},
        {"a turned box across the way", {}, {turned}},
        {"fire beside a box", fireRow(3, 6, 5), {barn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Walk walk = follow({0, 0}, {0, 10}, c.fire, c.solid);
        EXPECT_TRUE(walk.arrived);
        EXPECT_GE(walk.nearestFire, FieldPath::kClearance - FieldPath::kCell);
        EXPECT_FALSE(walk.touchedSolid);
    }
}

TEST(FieldPath, AWayThroughFireIsTakenOnlyWhenThereIsNoOther) {
    // A wall of fire wider than the grid reaches: the way goes through it rather than nowhere.
    const Walk walk = follow({0, 0}, {0, 10}, fireRow(-30, 30, 5), {});
    EXPECT_TRUE(walk.arrived);
}

}  // namespace
}  // namespace hr
