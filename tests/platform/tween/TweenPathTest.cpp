/*
 * Checks the way objects travel, not just where they end up: the hops of a jump and the swings of
 * position and rotation shakes. Most tests start one tween, record the object after every frame
 * and examine the recording for heights, distances, directions or sign changes. Runs last one
 * frame longer than the tween, so that rounding in the summed frame times cannot leave it
 * unfinished when the exact end value is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SceneFixture.h"

namespace hr {
namespace {

using test::SceneFixture;

// Runs `frames` frames and returns the object's local position after each.
std::vector<Vec3> trace(SceneFixture& f, SceneObject& o, int frames) {
    // Entry i is taken after frame i + 1, so the starting position is not in the list and the
    // state after frame n is at index n - 1.
    std::vector<Vec3> out;
    for (int i = 0; i < frames; ++i) {
        f.frames(1);
        out.push_back(o.localPosition());
    }
    return out;
}

TEST(TweenPaths, JumpHopsReachTheirPowerAndLandExactly) {
    struct Case {
        int hops;
        float power;
    };
    // 1.2 s at 60 frames a second puts every hop's top on a frame.
    for (Case c : {Case{1, 2.0f}, Case{2, 1.5f}, Case{3, 0.5f}}) {
        SCOPED_TRACE(c.hops);
        SceneFixture f;
        SceneObject& o = f.scene->create("o");
        o.setLocalPosition({1, 0, 2});
        f.engine.tweens().jump(o, {5, 0, 2}, c.power, c.hops, 1.2f);
        std::vector<Vec3> path = trace(f, o, 73);
        // 72 frames divide evenly by 1, 2 and 3 hops. With two hops each takes 36 frames: the
        // first peaks after frame 18, at index 17, and touches down at index 35, which the search
        // for the top leaves out.
        int perHop = 72 / c.hops;
        for (int h = 0; h < c.hops; ++h) {
            float top = 0;
            for (int i = h * perHop; i < (h + 1) * perHop - 1; ++i) top = std::max(top, path[i].y);
            EXPECT_NEAR(top, c.power, 1e-3f) << "hop " << h;
            EXPECT_NEAR(path[(h + 1) * perHop - 1].y, 0, 1e-4f) << "touches down after hop " << h;
        }
        for (Vec3 p : path) EXPECT_GE(p.y, -1e-5f);
        EXPECT_EQ(path.back(), (Vec3{5, 0, 2}));
    }
}

TEST(TweenPaths, JumpHeightAddsToTheStraightPath) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    f.engine.tweens().jump(o, {6, 3, 0}, 2, 1, 1.0f);
    // Halfway through the single hop. The straight path has covered the eased share e of its way,
    // while the hop stands at its full height of 2, so y is 3e + 2.
    f.frames(30);
    float e = easeOut(0.5f);
    EXPECT_NEAR(o.localPosition().x, 6 * e, 1e-3f);
    EXPECT_NEAR(o.localPosition().y, 3 * e + 2, 1e-3f);
    f.frames(31);
    EXPECT_EQ(o.localPosition(), (Vec3{6, 3, 0}));
}

TEST(TweenPaths, JumpWithoutHopsIsAPlainMove) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    // The arguments are power 5 and no hops: the power must have no effect and y stays exactly 0.
    f.engine.tweens().jump(o, {2, 0, 0}, 5, 0, 0.5f);
    for (Vec3 p : trace(f, o, 31)) EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(o.localPosition(), (Vec3{2, 0, 0}));
}

struct ShakeRun {
    SceneFixture f;
    // Initialised from f, so f has to be declared first.
    SceneObject& o = f.scene->create("o");
    Vec3 start{3, 1, -2};
    ShakeRun() { o.setLocalPosition(start); }
    // Returns the distance from start after each of 61 frames, one more than the 1 s shake needs.
    std::vector<Vec3> offsets(float strength, int vibrato, float randomness, bool fadeOut) {
        f.engine.tweens().shakePosition(o, 1.0f, strength, vibrato, randomness, fadeOut);
        std::vector<Vec3> out;
        for (Vec3 p : trace(f, o, 61)) out.push_back(p - start);
        return out;
    }
};

// Looks at indices from up to but not including to, and gives 0 for an empty range.
float largest(const std::vector<Vec3>& v, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, v[i].length());
    return m;
}

TEST(TweenPaths, ShakeStaysWithinItsStrengthFadesIfAskedAndReturns) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        ShakeRun run;
        std::vector<Vec3> off = run.offsets(0.5f, 10, 90, fade);
        EXPECT_LE(largest(off, 0, off.size()), 0.5f + 1e-5f);
        EXPECT_GT(largest(off, 0, 12), 0.35f);
        if (fade) {
            // From index 48, frame 49, less than a fifth of the second is left, so a fading shake
            // may reach at most a fifth of its strength: 0.1.
            EXPECT_LE(largest(off, 48, 61), 0.5f * 0.2f + 1e-5f);
        } else {
            EXPECT_GT(largest(off, 48, 60), 0.35f);
        }
        EXPECT_EQ(run.o.localPosition(), run.start);
        EXPECT_EQ(run.f.engine.tweens().running(), 0u);
    }
}

TEST(TweenPaths, ShakeWithoutRandomnessGoesBackAndForthVibratoTimesASecond) {
    ShakeRun run;
    std::vector<Vec3> off = run.offsets(1, 10, 0, false);
    // The third frame lies within the first shake, away from the rest position, so its direction
    // defines the line and its positive side. That is why lastSide starts at 1.
    Vec3 line = off[2].normalized();
    int reversals = 0;
    float lastSide = 1;
    for (Vec3 v : off) {
        EXPECT_LT(cross(v, line).length(), 1e-5f) << "stays on one line";
        float side = dot(v, line);
        // Near the rest position the sign is only rounding noise and would count as extra
        // reversals.
        if (std::fabs(side) < 1e-5f) continue;
        if (side * lastSide < 0) ++reversals;
        lastSide = side;
    }
    // Ten shakes in a second: out, then eight turns, then home.
    EXPECT_EQ(reversals, 8);
}

TEST(TweenPaths, ShakeRandomnessTurnsShakesOffTheLine) {
    ShakeRun run;
    std::vector<Vec3> off = run.offsets(1, 10, 180, false);
    Vec3 line = off[2].normalized();
    // The cross product of two unit vectors has the length of the sine of their angle, so more
    // than 0.5 means over 30 degrees off the line. Offsets of 0.2 or less are left out.
    float widest = 0;
    for (Vec3 v : off)
        if (v.length() > 0.2f) widest = std::max(widest, cross(v.normalized(), line).length());
    EXPECT_GT(widest, 0.5f);
}

TEST(TweenPaths, ShakesRepeatForTheSameSeed) {
    ShakeRun a, b, c;
    // Has to come before the shake starts, since that is when the seed is drawn. Runs a and b keep
    // the default seed and must match.
    c.f.engine.tweens().reseed(99);
    std::vector<Vec3> first = a.offsets(1, 12, 90, true);
    EXPECT_EQ(first, b.offsets(1, 12, 90, true));
    EXPECT_NE(first, c.offsets(1, 12, 90, true));
}

TEST(TweenPaths, RotationShakeTurnsByAboutItsStrengthAndComesBack) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    o.setLocalEulerAngles({0, 45, 0});
    Quat start = o.localRotation();
    f.engine.tweens().shakeRotation(o, 1.0f, 15, 10, 90, false);
    float widest = 0;
    for (int i = 0; i < 61; ++i) {
        f.frames(1);
        widest = std::max(widest, angleBetween(start, o.localRotation()));
    }
    EXPECT_GT(widest, 10.0f);
    // Allows the full 15 degrees about three axes at once: 15 times the square root of 3 is about
    // 26.
    EXPECT_LE(widest, 15.0f * std::sqrt(3.0f) + 1e-2f);
    EXPECT_LT(angleBetween(start, o.localRotation()), 1e-3f);
}

}  // namespace
}  // namespace hr
