/*
 * Checks what becomes of running tweens when something cuts across them: their object, component
 * or scene goes away, the registry is cleared, or time is scaled. Each test starts tweens through
 * the engine's registry, steps the fixture by frames or seconds, and then compares both the count
 * of running tweens and the objects' placement. The count alone would not show a tween that still
 * writes to an object it no longer owns. Frames are a sixtieth of a second, so 15 of them make
 * 0.25 s of tween time at normal scale.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

using test::SceneFixture;

TEST(TweenLifetime, DestroyedTargetEndsItsTweensQuietly) {
    SceneFixture f;
    TweenRegistry& tweens = f.engine.tweens();
    SceneObject& doomed = f.scene->create("doomed");
    SceneObject& child = f.scene->create("child", &doomed);
    SceneObject& bystander = f.scene->create("bystander");
    tweens.move(doomed, {5, 5, 5}, 1.0f);
    tweens.shakeRotation(doomed, 1.0f, 10, 10, 90);
    tweens.jump(child, {0, 0, 4}, 1, 2, 1.0f);
    tweens.move(bystander, {1, 0, 0}, 1.0f);
    f.seconds(0.25);
    f.scene->destroy(doomed);
    // The frame between destroy and create gives the engine a chance to finish the destruction
    // before new objects are made.
    f.frames(1);
    // The freed slots may be handed out again: the new objects must not be moved.
    SceneObject& fresh = f.scene->create("fresh");
    SceneObject& fresh2 = f.scene->create("fresh2");
    f.frames(1);
    // Four tweens were started: two on doomed, one on its child, which goes with its parent, and
    // one on bystander. Only the last may remain.
    EXPECT_EQ(tweens.running(), 1u);
    f.seconds(1);
    // The old tweens headed for places and turns away from the origin, so one still attached to a
    // reused slot would show up here.
    EXPECT_EQ(fresh.localPosition(), Vec3{});
    EXPECT_EQ(fresh2.localPosition(), Vec3{});
    EXPECT_EQ(fresh.localRotation(), Quat::identity());
    EXPECT_EQ(bystander.position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens.running(), 0u);
}

TEST(TweenLifetime, DestroyedComponentEndsOnlyItsOwnTween) {
    SceneFixture f;
    TweenRegistry& tweens = f.engine.tweens();
    SceneObject& o = f.scene->create("o");
    Camera& cam = o.addComponent<Camera>();
    tweens.fieldOfView(cam, 20, 1.0f);
    tweens.move(o, {0, 3, 0}, 1.0f);
    f.seconds(0.5);
    // Only the camera goes; its object stays, so the move on that object must carry on.
    f.scene->destroy(cam);
    f.frames(2);
    EXPECT_EQ(tweens.running(), 1u);
    // 0.5 s, two frames and 0.6 s make about 1.13 s, past the end of the 1 s move.
    f.seconds(0.6);
    EXPECT_EQ(o.position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(tweens.running(), 0u);
}

TEST(TweenLifetime, ReplacedSceneTakesItsTweensWithIt) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    f.engine.tweens().shakePosition(o, 2.0f, 1, 10, 90);
    f.frames(10);
    f.engine.setScene(std::make_unique<Scene>(f.engine.services(), 2, "next"));
    SceneObject& n = f.engine.scene()->create("n");
    // Twelve frames are 0.2 s of a 2 s shake, so the shake cannot have run out by itself: a count
    // of 0 has to come from the scene change.
    f.frames(2);
    EXPECT_EQ(n.localPosition(), Vec3{});
    EXPECT_EQ(f.engine.tweens().running(), 0u);
}

// Starts a tween in its load hook and notes how many were running just before.
struct LiftOnLoad : Behaviour {
    static constexpr std::string_view kTypeName = "LiftOnLoad";
    // SIZE_MAX means the hook has not run, so the expected 0 cannot be met by a hook that was
    // never called.
    static inline size_t runningAtLoad = SIZE_MAX;
    void load() override {
        // Read before moveY, or the hook would count its own tween.
        runningAtLoad = services().tweens->running();
        services().tweens->moveY(sceneObject(), 2, 0.5f);
    }
};

TEST(TweenLifetime, ASceneChangeClearsTheOldTweensAndKeepsThoseTheNewLoadHooksStart) {
    SceneFixture f;
    SceneObject& old = f.scene->create("old");
    // Ten seconds outlast the whole test, so this tween and the shake can only end through the
    // scene change.
    f.engine.tweens().move(old, {5, 0, 0}, 10.0f);
    f.engine.tweens().shakePosition(old, 10.0f, 1, 10, 90);
    f.frames(2);
    f.engine.setSceneList(3, [](int index, Services& services, std::string&) {
        auto scene = std::make_unique<Scene>(services, index, "next");
        scene->beginLoading();
        scene->create("lift").addComponent<LiftOnLoad>();
        scene->finishLoading();
        return scene;
    });
    f.engine.requestScene(2);
    f.frames(1);
    EXPECT_EQ(LiftOnLoad::runningAtLoad, 0u) << "the old scene's tweens are gone before the new one loads";
    f.seconds(1);
    EXPECT_EQ(f.engine.scene()->find("lift")->position().y, 2);
}

TEST(TweenLifetime, ClearStopsEveryTweenWhereItIs) {
    SceneFixture f;
    TweenRegistry& tweens = f.engine.tweens();
    SceneObject& a = f.scene->create("a");
    SceneObject& b = f.scene->create("b");
    tweens.move(a, {10, 0, 0}, 1.0f);
    tweens.scale(b, {3, 3, 3}, 1.0f);
    tweens.shakePosition(b, 1.0f, 1, 10, 90);
    f.frames(10);
    // Taken in mid-flight. clear() must neither finish the tweens nor put the objects back, so b
    // keeps whatever shake offset it has at this moment.
    Vec3 pa = a.position(), sb = b.localScale(), pb = b.localPosition();
    tweens.clear();
    EXPECT_EQ(tweens.running(), 0u);
    // Longer than the 1 s tweens, so a survivor would have moved its object by now.
    f.seconds(1.5);
    EXPECT_EQ(a.position(), pa);
    EXPECT_EQ(b.localScale(), sb);
    EXPECT_EQ(b.localPosition(), pb);
}

TEST(TweenLifetime, CapacityIsAHintThatDropsNothing) {
    SceneFixture f;
    TweenRegistry& tweens = f.engine.tweens();
    tweens.setCapacity(4, 4);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(&f.scene->create("o"));
        // Durations run from 0.5 s to 1.49 s: none is over after 0.25 s and all are after 1.75 s.
        // Each object has its own target height, which would expose tweens that got mixed up while
        // the registry grew past the hint of 4.
        tweens.moveY(*objects.back(), static_cast<float>(i), 0.5f + 0.01f * static_cast<float>(i));
    }
    EXPECT_EQ(tweens.running(), 100u);
    f.seconds(0.25);
    EXPECT_EQ(tweens.running(), 100u);
    f.seconds(1.5);
    EXPECT_EQ(tweens.running(), 0u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(objects[i]->position().y, static_cast<float>(i)) << i;
}

TEST(TweenLifetime, TweensCountScaledTimeAndStandStillAtScaleZero) {
    SceneFixture f;
    Time& time = f.engine.services().time;
    SceneObject& o = f.scene->create("o");
    f.engine.tweens().move(o, {1, 0, 0}, 1.0f);
    f.frames(15);
    Vec3 at = o.position();
    time.timeScale = 0;
    // Two seconds of real frames, twice the tween's length, so a tween counting unscaled time
    // would finish here.
    f.frames(120);
    EXPECT_EQ(o.position(), at);
    // At double speed the remaining 0.75 s of tween time pass in 0.375 s of real frames.
    time.timeScale = 2;
    // At double speed 22 frames add 22/30 s, which brings the tween to about 0.98 s, just short of
    // its end. Two more frames bring it to 1.05 s.
    f.frames(22);
    EXPECT_LT(o.position().x, 1.0f);
    f.frames(2);
    EXPECT_EQ(o.position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(f.engine.tweens().running(), 0u);
}

}  // namespace
}  // namespace hr
