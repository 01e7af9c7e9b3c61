/*
 * Steps small physics scenes and checks which trigger hooks run, on which objects and in what
 * order. The fixture's listen() makes an object write lines such as "car:enter:t0" to a shared
 * log, which the tests count or compare whole. Contacts are worked out during a step, so a moved
 * or rescaled object has no effect on the log until steps() runs. Two behaviours of their own,
 * which count or retag, cover what the log lines do not show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace hr {
namespace {

using test::PhysicsFixture;

// Changes the tag it tests for, so what a second hook does depends on whether it sees the change
// made by the first. heard counts the hooks and cut those that still found "Grass".
struct Harvest : Behaviour {
    static constexpr std::string_view kTypeName = "Harvest";
    int heard = 0, cut = 0;
    void triggerEnter(Collider& other) override {
        ++heard;
        if (!other.sceneObject().compareTag("Grass")) return;
        other.sceneObject().setTag("Cut");
        ++cut;
    }
};

// Notes the tag of the object that owns the touching collider, which tells a child's collider
// apart from the object carrying the body.
struct TagSeen : Behaviour {
    static constexpr std::string_view kTypeName = "TagSeen";
    std::vector<std::string> tags;
    void triggerEnter(Collider& other) override { tags.push_back(other.sceneObject().tag()); }
};

// A body at 5 units/s crosses unit trigger boxes at x = 3, 6, 9. It overlaps the one at x
// while |x - car| < 1, so after steps 20..39 for the first one: an enter at step 20 (the
// contacts are those after the step), 19 stays, and an exit at step 40.
TEST(TriggerContact, BodyCrossingARowHearsEnterStaysAndExitOfEachTrigger) {
    struct Shape {
        const char* name;
        std::function<void(SceneObject&)> add;
    };
    // The same step numbers are expected of each shape, so each has to reach 0.5 along x. The
    // capsule is laid along z, which keeps its length out of the direction of travel.
    const Shape shapes[] = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>(); }},
        {"capsule across the way",
         [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.setDirection(2);
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        PhysicsFixture f;
        // The car covers 0.1 per step, and the extra 0.05 keeps it from landing exactly on a
        // limit. After step 19 it is at 1.95, 1.05 from the first trigger; after step 20 it is at
        // 2.05, 0.95 away and inside.
        SceneObject& car = f.object("car", {0.05f, 0, 0});
        shape.add(car);
        f.body(car, false).setVelocity({5, 0, 0});
        f.listen(car);
        for (int i = 0; i < 3; ++i)
            f.listen(f.boxObject("t" + std::to_string(i), {3.0f + 3 * i, 0, 0}, {1, 1, 1}, true));

        std::vector<int> enterSteps, exitSteps;
        for (int step = 1; step <= 110; ++step) {
            // Running one step at a time and reading just the lines added since then ties each
            // line to its step.
            size_t before = f.log.size();
            f.steps(1);
            for (size_t i = before; i < f.log.size(); ++i) {
                if (f.log[i].starts_with("car:enter:")) enterSteps.push_back(step);
                if (f.log[i].starts_with("car:exit:")) exitSteps.push_back(step);
            }
        }
        EXPECT_EQ(enterSteps, (std::vector<int>{20, 50, 80}));
        EXPECT_EQ(exitSteps, (std::vector<int>{40, 70, 100}));
        std::vector<std::string> carLines, expected;
        for (const std::string& l : f.log)
            if (l.starts_with("car:")) carLines.push_back(l);
        // The triggers are 3 apart and each is left 10 steps before the next is entered, so the
        // car's lines fall into three unmixed blocks of 1 + 19 + 1.
        for (int i = 0; i < 3; ++i) {
            std::string t = "t" + std::to_string(i);
            expected.push_back("car:enter:" + t);
            expected.insert(expected.end(), 19, "car:stay:" + t);
            expected.push_back("car:exit:" + t);
            EXPECT_EQ(f.count(t + ":enter:car"), 1u);
            EXPECT_EQ(f.count(t + ":stay:car"), 19u);
            EXPECT_EQ(f.count(t + ":exit:car"), 1u);
        }
        EXPECT_EQ(carLines, expected);
    }
}

// Two unit boxes overlap at the origin; only some pairings may report.
TEST(TriggerContact, OnlyPairsWithATriggerAndABodyReport) {
    enum Body { None, Kinematic, Dynamic };
    struct Case {
        const char* name;
        bool triggerA;
        Body bodyA;
        bool triggerB;
        bool bChildOfA;
        bool reports;
    };
    // A pair reports when at least one side is a trigger, at least one has a body, and the two do
    // not belong to the same body. Each silent row breaks one of these: the last has a trigger and
    // a body, but b is a child of a and so part of a's body.
    const Case cases[] = {
        {"two static triggers", true, None, true, false, false},
        {"static trigger and static solid", true, None, false, false, false},
        {"kinematic solid and static solid", false, Kinematic, false, false, false},
        {"kinematic trigger and static trigger", true, Kinematic, true, false, true},
        {"kinematic solid and static trigger", false, Kinematic, true, false, true},
        {"dynamic trigger and static solid", true, Dynamic, false, false, true},
        {"trigger and solid of one body", true, Kinematic, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        SceneObject& a = f.boxObject("a", {}, {1, 1, 1}, c.triggerA);
        if (c.bodyA != None) f.body(a, c.bodyA == Kinematic);
        SceneObject& b = f.boxObject("b", {0.3f, 0, 0}, {1, 1, 1}, c.triggerB, c.bChildOfA ? &a : nullptr);
        f.listen(a);
        f.listen(b);
        f.steps(3);
        if (c.reports) {
            EXPECT_EQ(f.count("a:enter:b"), 1u);
            EXPECT_EQ(f.count("b:enter:a"), 1u);
            // Three steps give one enter and then two stays, since the step that reports an enter
            // does not report a stay as well.
            EXPECT_EQ(f.count("a:stay:b"), 2u);
        } else {
            // The message is built just when the check fails, and then the log has a first line,
            // so front() is not reached on an empty log.
            EXPECT_TRUE(f.log.empty()) << f.log.front();
        }
    }
}

// A trigger turned 45 degrees is a diamond whose edge runs along x + z = 0.707; a ball of
// radius 0.2 near that edge is inside the trigger's box long before it touches the trigger.
TEST(TriggerContact, ContactsFollowTheExactShapesNotTheirBoxes) {
    PhysicsFixture f;
    SceneObject& diamond = f.boxObject("diamond", {}, {1, 1, 1}, true);
    diamond.setEulerAngles({0, 45, 0});
    // The diamond's bounds reach 0.707 on x and z and the ball's begin at 0.4, so the bounds
    // overlap from the start and silence here must come from the exact shapes.
    SceneObject& ball = f.object("ball", {0.6f, 0, 0.6f});  // 0.35 from the edge
    ball.addComponent<SphereCollider>().setRadius(0.2f);
    f.body(ball, true);
    f.listen(ball);
    f.steps(2);
    EXPECT_TRUE(f.log.empty());
    ball.setPosition({0.4f, 0, 0.4f});  // 0.07 from the edge
    f.steps(1);
    EXPECT_EQ(f.log, std::vector<std::string>{"ball:enter:diamond"});
    ball.setPosition({0.55f, 0, 0.55f});  // 0.28 from the edge, its box still padded over
    f.steps(1);
    EXPECT_EQ(f.log.back(), "ball:exit:diamond");
}

TEST(TriggerContact, TagChangedByAHookIsSeenByTheNextHookOfTheSameStep) {
    PhysicsFixture f;
    SceneObject& player = f.object("player", {});
    f.body(player, true);
    f.boxObject("left", {-0.3f, 0, 0}, {1, 1, 1}, true, &player);
    f.boxObject("right", {0.3f, 0, 0}, {1, 1, 1}, true, &player);
    auto& harvest = player.addComponent<Harvest>();
    // The patch spans -0.2 to 0.2 on x. The left half ends at 0.2 and the right half begins at
    // -0.2, so each covers the whole patch and the player's hook runs twice in one step.
    SceneObject& grass = f.boxObject("grass", {}, {0.4f, 0.4f, 0.4f}, true);
    grass.setTag("Grass");
    f.steps(1);
    EXPECT_EQ(harvest.heard, 2) << "both harvester halves touch the patch";
    EXPECT_EQ(harvest.cut, 1) << "the second hook sees the patch already cut";
    EXPECT_EQ(grass.tag(), "Cut");
}

TEST(TriggerContact, ChildColliderOfABodyReportsToTheChildAndToTheBodyObject) {
    PhysicsFixture f;
    SceneObject& player = f.object("player", {});
    player.setTag("Player");
    f.box(player, {1, 1, 1}, false);
    f.body(player, true);
    SceneObject& harvester = f.boxObject("harvester", {0, 0, 2}, {2, 1, 1}, true, &player);
    harvester.setTag("Harvester");
    f.listen(player);
    // A second listener on the same object: if it were called while disabled, the player's count
    // below would be 2 rather than 1.
    f.listen(player).setEnabled(false);  // hears nothing
    f.listen(harvester);
    // The villager spans z from 2.15 to 2.65. The harvester spans 1.5 to 2.5 and meets it, while
    // the player's own box ends at 0.5.
    SceneObject& villager = f.boxObject("villager", {0, 0, 2.4f}, {0.5f, 2, 0.5f}, true);
    auto& seen = villager.addComponent<TagSeen>();
    f.steps(1);
    EXPECT_EQ(f.count("harvester:enter:villager"), 1u);
    EXPECT_EQ(f.count("player:enter:villager"), 1u) << "the body's object hears its child's contact";
    EXPECT_EQ(seen.tags, std::vector<std::string>{"Harvester"}) << "the villager sees the collider it touched";
    EXPECT_EQ(f.log.size(), 2u) << "the player's own box is far from the villager";
}

TEST(TriggerContact, AStepRunsExitsThenEntersThenStaysEachInAttachOrder) {
    PhysicsFixture f;
    // Attach order differs from the left-to-right order on purpose.
    for (const char* name : {"e", "b", "d", "a", "c"}) {
        // The letter gives the place, a at 0, b at 2 and so on up to e at 8, while the loop gives
        // the attach order e, b, d, a, c.
        float x = static_cast<float>(name[0] - 'a') * 2;
        f.boxObject(name, {x, 0, 0}, {1, 1, 1}, true);
    }
    SceneObject& car = f.boxObject("car", {3, 0, 0}, {3.5f, 1, 1}, true);  // touches b, c (x 2, 4)
    f.body(car, true);
    f.listen(car);
    f.steps(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"car:enter:b", "car:enter:c"}));
    f.log.clear();
    car.setPosition({1, 0, 0});  // now a, b: c attached after a, yet its exit comes first
    f.steps(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"car:exit:c", "car:enter:a", "car:stay:b"}));
    f.log.clear();
    car.setLocalScale({3, 1, 1});  // x from -4.25 to 6.25: a to d
    f.steps(1);
    // d comes before c, and b before a, because that is how they were attached; sorting by name or
    // position would reverse both pairs. c is entered anew, having been left in the step before.
    EXPECT_EQ(f.log, (std::vector<std::string>{"car:enter:d", "car:enter:c", "car:stay:b", "car:stay:a"}));
}

}  // namespace
}  // namespace hr
