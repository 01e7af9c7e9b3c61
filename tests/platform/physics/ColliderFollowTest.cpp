/*
 * Checks that physics colliders stay with their scene objects, with rays and trigger events as the
 * evidence. The table test builds a fresh scene per case, lets one step place the collider at the
 * origin, applies the move, runs the case's steps and then casts rays for the collider at its new
 * and old places. The other two tests cover a tweened trigger meeting a body, and a child collider
 * carried by a moving body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {
namespace {

using test::PhysicsFixture;

// A unit trigger box on "mover" (a child of "holder" at the origin) starts at (0, 0, 0); each
// way of moving it must carry the collider along by the next step.
TEST(ColliderFollow, CollidersFollowTheirObjectHoweverItMoves) {
    // A move may run steps of its own to split its changes across them; `frames` counts only the
    // steps run after it returns, and `center` is where the collider must be by then.
    struct Case {
        const char* name;
        std::function<void(PhysicsFixture&, SceneObject& mover, SceneObject& holder)> move;
        int frames;
        Vec3 center;
        float halfX;  // half its width along x
    };
    const Case cases[] = {
        {"moved directly",
         [](PhysicsFixture&, SceneObject& m, SceneObject&) {
             m.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"parent moved",
         [](PhysicsFixture&, SceneObject&, SceneObject& h) {
             h.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"parent turned",
         [](PhysicsFixture&, SceneObject& m, SceneObject& h) {
             // The quarter turn about y takes the child's local +z to world +x, so (0, 0, 4) ends
             // at (4, 0, 0).
             m.setLocalPosition({0, 0, 4});
             h.setEulerAngles({0, 90, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"re-parented keeping its local placement",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             SceneObject& trailer = f.object("trailer", {4, 0, 0});
             // Passing false keeps the local position of zero, so the object jumps to the
             // trailer's place at x = 4 without its own position being set.
             m.setParent(&trailer, false);
         },
         1,
         {4, 0, 0},
         0.5f},
        {"tweened",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             // Ten steps of 0.02 s cover 0.2 s, twice the tween's length, so it has finished when
             // the rays are cast.
             f.engine.tweens().move(m, {4, 0, 0}, 0.1f);
         },
         10,
         {4, 0, 0},
         0.5f},
        {"grandparent moved",
         [](PhysicsFixture& f, SceneObject&, SceneObject& h) {
             SceneObject& grand = f.object("grand", {});
             h.setParent(&grand, false);
             // This step lets the new parent link settle, so the next one has only the move two
             // levels up to go by.
             f.steps(1);
             grand.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"joined a parent that had moved unseen, then the parent moved on",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             SceneObject& trailer = f.object("trailer", {2, 0, 0});
             // The trailer has no collider below it yet when it moves here; that earlier move must
             // not hide the later one to x = 4.
             trailer.setPosition({3, 0, 0});
             m.setParent(&trailer, false);
             f.steps(1);
             trailer.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"moved away and back, then on, a step apart",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             m.setPosition({9, 0, 0});
             // Both moves fall between two steps and cancel out. The step after them must still
             // leave the object ready to report its next move.
             m.setPosition({0, 0, 0});
             f.steps(1);
             m.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        // Only watched objects list themselves as moved: the watch must go with a collider
        // that leaves and come back with one that joins, or moves into a freed place.
        {"collider remade after another object's, the other's then taken off",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             f.scene->destroy(*m.getComponent<BoxCollider>());
             f.steps(1);
             // The object moves while it has no collider, so the box made below has to start from
             // the object's current place and then follow it to x = 4.
             m.setPosition({9, 0, 0});
             SceneObject& other = f.boxObject("other", {0, 0, 30}, {1, 1, 1}, true);
             f.box(m, {1, 1, 1}, true);
             f.steps(1);
             f.scene->destroy(other);
             f.steps(1);
             m.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"one of two colliders taken off",
         [](PhysicsFixture& f, SceneObject& m, SceneObject&) {
             BoxCollider& second = f.box(m, {0.2f, 0.2f, 0.2f}, true);
             f.steps(1);
             // The object still owns its first box, so losing the second must not end the tracking
             // of its moves.
             f.scene->destroy(second);
             f.steps(1);
             m.setPosition({4, 0, 0});
         },
         1,
         {4, 0, 0},
         0.5f},
        {"parent scaled",
         [](PhysicsFixture&, SceneObject&, SceneObject& h) {
             // The child sits at the holder's origin, so its centre stays put and only its half
             // width grows, from 0.5 to 1.5.
             h.setLocalScale({3, 1, 1});
         },
         1,
         {0, 0, 0},
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        SceneObject& holder = f.object("holder", {});
        SceneObject& mover = f.boxObject("mover", {}, {1, 1, 1}, true, &holder);
        f.steps(1);
        c.move(f, mover, holder);
        f.steps(c.frames);
        // The ray starts 10 m to the left of the expected centre, so it meets the near face at 10
        // - halfX: 9.5 for a unit box, 8.5 for the scaled one.
        Vec3 from = c.center + Vec3{-10, 0, 0};
        auto hit = f.world().raycast(from, {1, 0, 0}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, &mover);
        EXPECT_NEAR(hit->distance, 10 - c.halfX, 1e-4f);
        if (!(c.center == Vec3{})) {
            // This ray ends at x = 0.5, the far face of the starting box and well short of 3.5,
            // where the moved box begins, so a hit could only come from the old place. The scaled
            // case never leaves the origin and skips this.
            EXPECT_EQ(f.hitName({-10, 0, 0}, {1, 0, 0}, 10.5f), "") << "nothing left behind";
        }
    }
}

TEST(ColliderFollow, TweenedTriggerEntersAParkedBody) {
    PhysicsFixture f;
    SceneObject& car = f.boxObject("car", {4, 0, 0}, {1, 1, 1}, false);
    f.body(car, true);
    f.listen(car);
    SceneObject& hay = f.boxObject("hay", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    f.steps(2);
    // The near faces are at x = 0.25 and 3.5, so no event may be logged before the tween starts.
    EXPECT_TRUE(f.log.empty());
    f.engine.tweens().move(hay, {4, 0, 0}, 0.2f);
    // The tween takes ten steps of 0.02 s; the other two leave the trigger resting inside the car,
    // where it must report staying and not enter again.
    f.steps(12);
    EXPECT_EQ(f.count("car:enter:hay"), 1u);
    EXPECT_GE(f.count("car:stay:hay"), 1u);
}

TEST(ColliderFollow, ABodysCollidersAreWhereTheStepLeftIt) {
    PhysicsFixture f;
    SceneObject& car = f.object("car", {0, 0, 0});
    f.body(car, false).setVelocity({5, 0, 0});
    SceneObject& harvester = f.boxObject("harvester", {0, 0, 2}, {2, 1, 1}, true, &car);
    f.steps(10);
    // Ten steps of 0.02 s at 5 m/s carry the car, and the child with it, 1 m along x.
    EXPECT_NEAR(harvester.position().x, 1, 1e-4f);
    auto hit = f.world().raycast({1, 0, 10}, {0, 0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &harvester);
    // The harvester's face towards the ray is at z = 2.5, which is 7.5 m from the start at z = 10.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

}  // namespace
}  // namespace hr
