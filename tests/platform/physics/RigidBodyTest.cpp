/*
 * Checks how rigid bodies and their scene objects drive each other: code moves kinematic bodies,
 * while simulation moves the others and writes their objects' positions. The tests set up boxes,
 * run a fixed number of 0.02 s steps and compare where the objects end up. Gravity is off unless a
 * test asks for it, so bodies need no floor. Where a body must keep pressing on an obstacle, a
 * behaviour sets its velocity again every step.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace hr {
namespace {

using test::Driver;
using test::PhysicsFixture;

TEST(RigidBody, KinematicBodyIsNotMovedButFollowsItsObjectAndPushes) {
    PhysicsFixture f;
    SceneObject& pusher = f.boxObject("pusher", {0, 0, 0}, {1, 1, 1}, false);
    // Gravity is switched on deliberately, to show that a kinematic body ignores it.
    f.body(pusher, true, true);
    SceneObject& crate = f.boxObject("crate", {3, 0, 0}, {1, 1, 1}, false);
    f.body(crate, false);
    f.steps(50);
    EXPECT_EQ(pusher.position(), Vec3{}) << "gravity does not move a kinematic body";
    for (int i = 1; i <= 50; ++i) {
        // Moves 0.05 per step. The boxes touch when the pusher reaches x 2, at i = 40, and the
        // last ten moves push the crate.
        pusher.setPosition({0.05f * i, 0, 0});
        f.steps(1);
    }
    EXPECT_EQ(pusher.position(), (Vec3{2.5f, 0, 0}));
    // The pusher's front ends at x 3, so a crate kept clear of it has its centre at about 3.5; the
    // bound leaves room for slight overlap.
    EXPECT_GT(crate.position().x, 3.4f) << "the crate was pushed by the moving kinematic body";
}

// Building at load keeps that work out of the level's first frame, and moves nothing.
TEST(RigidBody, AScenePutInPlaceHasItsBodiesBuiltBeforeItsFirstStep) {
    PhysicsFixture f;
    auto scene = std::make_unique<Scene>(f.engine.services(), 2, "next");
    SceneObject& crate = scene->create("crate");
    crate.setPosition({1, 2, 3});
    crate.addComponent<BoxCollider>().setSize({1, 1, 1});
    RigidBody& b = crate.addComponent<RigidBody>();
    b.setUseGravity(false);
    // Taken before the scene is handed over. Moving the unique_ptr does not move the scene itself,
    // so this and the other references stay valid.
    PhysicsWorld& world = scene->system<PhysicsWorld>();
    EXPECT_EQ(world.builtBody(b), nullptr);
    f.engine.setScene(std::move(scene));
    // No frame has run yet, so the body can only have been built by putting the scene in place.
    EXPECT_NE(world.builtBody(b), nullptr);
    f.frames(1);
    EXPECT_EQ(crate.position(), (Vec3{1, 2, 3})) << "no gravity and no velocity: it stays";
}

TEST(RigidBody, VelocityMovesTheBodyOnEveryAxis) {
    struct Case {
        const char* name;
        bool gravity;
        Vec3 velocity;
        Vec3 after;  // where it is after 25 steps (0.5 s)
        Vec3 velocityAfter;
        RigidBody::Axes frozenPosition = {};
    };
    // With gravity, each step first adds g dt to the velocity, then moves by it:
    // y = 5 t - g dt^2 n (n + 1) / 2.
    const float dropped = 9.81f * 0.02f * 0.02f * 25 * 26 / 2;
    const Case cases[] = {
        {"rising, no gravity", false, {0, 2, 0}, {0, 1, 0}, {0, 2, 0}},
        {"every axis, no gravity", false, {3, -1, 2}, {1.5f, -0.5f, 1}, {3, -1, 2}},
        {"thrown up against gravity", true, {0, 5, 0}, {0, 2.5f - dropped, 0}, {0, 5 - 9.81f * 0.5f, 0}},
        {"height frozen", true, {2, 3, 0}, {1, 0, 0}, {2, 0, 0}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        SceneObject& o = f.boxObject("o", {}, {1, 1, 1}, false);
        RigidBody& b = f.body(o, false, c.gravity);
        // In the frozen case both the starting upward velocity of 3 and gravity must be cancelled
        // on y, while x still travels 2 * 0.5 = 1.
        b.setFrozenPosition(c.frozenPosition);
        b.setVelocity(c.velocity);
        f.steps(25);
        EXPECT_NEAR(o.position().x, c.after.x, 1e-3f);
        EXPECT_NEAR(o.position().y, c.after.y, 1e-3f);
        EXPECT_NEAR(o.position().z, c.after.z, 1e-3f);
        EXPECT_NEAR(b.velocity().y, c.velocityAfter.y, 1e-3f);
    }
}

TEST(RigidBody, SolidBodyIsStoppedByAWall) {
    PhysicsFixture f;
    SceneObject& car = f.boxObject("car", {0, 0, 0}, {1, 1, 1}, false);
    f.body(car, false);
    car.addComponent<Driver>().velocity = {5, 0, 0};
    f.boxObject("wall", {3, 0, 0}, {0.5f, 3, 3}, false);
    // 100 steps are 2 s, enough for 10 units of free travel, so the car spends most of the run
    // pressing on the wall.
    f.steps(100);
    // The wall's face is at 2.75, so the car's centre stops at 2.25.
    EXPECT_NEAR(car.position().x, 2.25f, 0.05f);
}

// A tall body driven into a kerb at its feet tips over unless its rotation is frozen.
TEST(RigidBody, FrozenRotationKeepsADrivenBodyUpright) {
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsFixture f;
        SceneObject& car = f.boxObject("car", {0, 1, 0}, {1, 2, 1}, false);
        RigidBody& b = f.body(car, false);
        // Only y, the turn about the vertical, is left free.
        if (frozen) b.setFrozenRotation({true, false, true});
        car.addComponent<Driver>().velocity = {3, 0, 0};
        // The kerb's top is at 0.3, well below the car's centre at 1, so the blow turns the car
        // forward. The gap of 1.25 is closed after about 21 of the 50 steps.
        f.boxObject("kerb", {2, 0.15f, 0}, {0.5f, 0.3f, 3}, false);
        f.steps(50);
        float tilt = angleBetween(car.rotation(), Quat{});
        if (frozen)
            EXPECT_LT(tilt, 0.1f);
        else
            EXPECT_GT(tilt, 5.0f);
    }
}

TEST(RigidBody, MovingTheObjectFromCodePlacesTheBody) {
    PhysicsFixture f;
    SceneObject& ball = f.object("ball", {0, 0, 0});
    ball.addComponent<SphereCollider>();
    f.body(ball, false, true);
    f.steps(10);
    // Ten steps drop it by 9.81 * 0.0004 * 55 = 0.216, so it is really falling before code moves
    // it.
    EXPECT_LT(ball.position().y, -0.1f);
    ball.setPosition({0, 10, 0});
    f.steps(1);
    EXPECT_LT(ball.position().y, 10.0f);
    // The next step falls 0.043 if the speed is kept and 0.004 from rest. Both pass; what must not
    // happen is a return to the old height.
    EXPECT_GT(ball.position().y, 9.9f) << "it falls on from where code put it";
}

TEST(RigidBody, ChildCollidersFormOneCompoundBody) {
    PhysicsFixture f;
    SceneObject& tractor = f.boxObject("tractor", {0, 0, 0}, {1, 1, 1}, false);
    // The post strikes 3 units to the side of the tractor, which would swing the pair round if
    // rotation were free.
    f.body(tractor, false).setFrozenRotation({true, true, true});
    tractor.addComponent<Driver>().velocity = {5, 0, 0};
    // The trailer has no body of its own; as a child, its box becomes part of the tractor's.
    SceneObject& trailer = f.boxObject("trailer", {0, 0, -3}, {1, 1, 1}, false, &tractor);
    f.boxObject("post", {3, 0, -3}, {0.5f, 3, 0.5f}, false);  // in the trailer's way only
    f.steps(100);
    // The post's face is at 3 - 0.25 = 2.75, and the trailer's half width of 0.5 puts its centre
    // at 2.25. The tractor's own lane is clear, so nothing else could stop it there.
    EXPECT_NEAR(trailer.position().x, 2.25f, 0.05f) << "the trailer's box stops the whole body";
    EXPECT_NEAR(tractor.position().x, trailer.position().x, 1e-4f);
    EXPECT_NEAR(trailer.position().z, -3, 0.05f);
}

}  // namespace
}  // namespace hr
