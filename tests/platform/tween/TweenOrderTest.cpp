/*
 * Compares one registry running several tweens with a set of registries that each run a single
 * one. Each case starts the same tweens on two families of objects with equal placement, then
 * advances both sides frame by frame and compares local position, rotation and scale exactly. The
 * registries are created here and advanced by hand, apart from the engine's own. The order of
 * starting is the order of writing, so the single registries must be kept and advanced in the
 * order their tweens were started.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "SceneFixture.h"

namespace hr {
namespace {

using test::SceneFixture;

// A turned, scaled parent with a child, and two objects of their own.
enum Which { kParent, kChild, kRoot, kLoose };
struct Family {
    std::array<SceneObject*, 4> objects;
    explicit Family(Scene& s) {
        SceneObject& parent = s.create("parent");
        // The order must match Which, because operator[] uses its values as indices.
        objects = {&parent, &s.create("child", &parent), &s.create("root"), &s.create("loose")};
        parent.setLocalPosition({10, 0, 0});
        // With the parent moved, turned and scaled, the child's local and world values differ, so
        // a world move that skipped the conversion through the parent would end in another place.
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
        (*this)[kChild].setLocalPosition({1, 2, 3});
        (*this)[kRoot].setLocalPosition({-3, 1, 0});
        (*this)[kLoose].setLocalPosition({0, 0, 5});
    }
    SceneObject& operator[](Which w) const { return *objects[w]; }
};

// The registry and the family are passed in when the tween starts, so one description can be
// started on both sides.
struct StartedTween {
    std::function<void(TweenRegistry&, Family&)> start;
    // Must be true for each tween that draws a seed. The test counts these flags to bring the
    // single registries' generators to the same point as the shared one.
    bool shakes = false;  // draws a shake direction seed
};

struct OrderCase {
    const char* name;
    std::vector<StartedTween> tweens;  // in start order
    // An optional change to the objects while the tweens run, applied to both families; null means
    // none.
    std::function<void(Family&)> midway = nullptr;
};

// Compares with ==, without tolerance, since both sides should do the same arithmetic. The result
// also goes back through same, which lets the caller stop at the first difference.
void expectSamePlacement(const SceneObject& got, const SceneObject& want, int frame, bool& same) {
    same = got.localPosition() == want.localPosition() && got.localRotation() == want.localRotation() &&
           got.localScale() == want.localScale();
    EXPECT_TRUE(same) << got.name() << " at frame " << frame;
}

// Tweens that share a registry must write as if each ran alone, one after the other in the
// order they started: every case runs its tweens in one registry and, on a second rig, each in
// a registry of its own advanced in start order. Both rigs must agree bit for bit every frame.
TEST(TweenOrder, TweensTogetherWriteAsIfOneAfterAnotherInStartOrder) {
    // These helpers capture by value because the tween starts later, when the helper's own
    // parameters are gone.
    auto moveLocal = [](Which o, Vec3 end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.move(r[o], end, d, Space::Local); }};
    };
    auto moveWorld = [](Which o, Vec3 end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.move(r[o], end, d); }};
    };
    auto moveXWorld = [](Which o, float end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.moveX(r[o], end, d); }};
    };
    auto moveYLocal = [](Which o, float end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.moveY(r[o], end, d, Space::Local); }};
    };
    auto scale = [](Which o, Vec3 end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.scale(r[o], end, d); }};
    };
    auto turn = [](Which o, Vec3 euler, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.rotateLocal(r[o], euler, d); }};
    };
    // The trailing true sets shakes, as it does for shakeRotation below.
    auto shakePosition = [](Which o, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.shakePosition(r[o], d, 1, 10, 90); }, true};
    };
    auto shakeRotation = [](Which o, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.shakeRotation(r[o], d, 30, 10, 90); }, true};
    };
    auto jump = [](Which o, Vec3 end, float d) {
        return StartedTween{[=](TweenRegistry& t, Family& r) { t.jump(r[o], end, 2, 2, d); }};
    };
    const Which parent = kParent, child = kChild, root = kRoot, loose = kLoose;

    // Different lengths cover both the overlap and the time after it. In the first case move and
    // shake run together for about 30 frames, then the move goes on alone for about 18 and must no
    // longer be affected by the shake.
    const OrderCase cases[] = {
        {"a move, then a shake of the same position", {moveLocal(child, {4, 0, 0}, 0.8f), shakePosition(child, 0.5f)}},
        {"a shake, then a move of the same position", {shakePosition(child, 0.8f), moveLocal(child, {4, 0, 0}, 0.5f)}},
        {"a jump, then a world move along x", {jump(root, {0, 0, 6}, 0.8f), moveXWorld(root, 7, 0.5f)}},
        {"a world move, then a world move along x", {moveWorld(child, {1, 1, 1}, 0.8f), moveXWorld(child, 7, 0.5f)}},
        {"a world move along x, then a world move", {moveXWorld(child, 7, 0.8f), moveWorld(child, {1, 1, 1}, 0.5f)}},
        {"a local y move, then a shake, then a jump",
         {moveYLocal(loose, 3, 0.9f), shakePosition(loose, 0.3f), jump(loose, {2, 0, 2}, 0.6f)}},
        {"a turn, then a rotation shake", {turn(child, {0, 90, 0}, 0.8f), shakeRotation(child, 0.5f)}},
        {"two scales, the later one shorter", {scale(root, {3, 3, 3}, 0.8f), scale(root, {0, 0, 0}, 0.4f)}},
        {"the parent scaled, then the child moved in the world",
         {scale(parent, {1, 0.5f, 3}, 0.8f), moveWorld(child, {0, 4, 0}, 0.6f)}},
        {"the child moved in the world, then its parent turned and moved",
         {moveWorld(child, {0, 4, 0}, 0.8f), turn(parent, {0, -45, 0}, 0.6f), moveLocal(parent, {0, 1, 0}, 0.5f)}},
        {"the child moved along x in the world, then its parent moved",
         {moveXWorld(child, -2, 0.8f), moveLocal(parent, {5, 5, 5}, 0.6f)}},
        {"one of each kind on objects of their own",
         {moveWorld(root, {1, 2, 3}, 0.5f), scale(child, {2, 1, 1}, 0.7f), turn(parent, {10, 0, 0}, 0.6f),
          jump(loose, {0, 0, 0}, 0.4f)}},
        {"the parent turned, then a world move of an object that joins it midway",
         {turn(parent, {0, 0, 60}, 0.9f), moveWorld(root, {0, 0, 9}, 0.9f)},
         [](Family& r) { r[kRoot].setParent(&r[kParent], false); }},
    };
    constexpr float kFrame = 1.0f / 60;
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        // Both families live in one scene but share no objects, so neither side can disturb the
        // other.
        Family together(*f.scene), apart(*f.scene);
        // Declared after the fixture, so the registries are destroyed before the scene their
        // tweens act on.
        TweenRegistry shared;
        std::vector<std::unique_ptr<TweenRegistry>> alone;
        int shakesBefore = 0;
        for (const StartedTween& s : c.tweens) {
            // All tweens of a case start before the first advance, so on both sides they start on
            // objects that no frame has moved yet.
            s.start(shared, together);
            auto& own = *alone.emplace_back(std::make_unique<TweenRegistry>());
            // Shake seeds come one after another from the shared registry's generator.
            for (int i = 0; i < shakesBefore; ++i) own.shakePosition(apart[kLoose], 1, 0, 10, 0);
            // Drops the throwaway shakes but must leave the generator where they brought it. A
            // shake with one other shake before it then draws the second seed here, just as it
            // does in the shared registry.
            own.clear();
            s.start(own, apart);
            shakesBefore += s.shakes ? 1 : 0;
        }
        bool same = true;
        // 60 frames are 1 s, longer than the longest tween of 0.9 s. A mismatch ends the loop,
        // because every later frame would probably report the same error again.
        for (int frame = 1; frame <= 60 && same; ++frame) {
            // Applied to both families before either side advances, so frame 20 is the first to
            // see the change on both.
            if (frame == 20 && c.midway) {
                c.midway(together);
                c.midway(apart);
            }
            shared.advance(kFrame);
            // Each registry finishes its whole frame before the next begins. When a parent's tween
            // was started first, the child's tween therefore already sees the parent's new
            // placement for this frame.
            for (auto& own : alone) own->advance(kFrame);
            for (auto o : {parent, child, root, loose})
                if (same) expectSamePlacement(together[o], apart[o], frame, same);
        }
        // After an early stop tweens may still be running, and checking the count would only add a
        // misleading second failure.
        if (same) {
            EXPECT_EQ(shared.running(), 0u);
        }
    }
}

}  // namespace
}  // namespace hr
