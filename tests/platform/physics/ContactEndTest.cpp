/*
 * Checks which trigger hooks are heard when a contact ends because a collider goes away rather
 * than moves apart. A table of ways to end it is run both between steps and from inside an enter
 * hook, and further tests cover destroying the body, reactivation and scene change. Each scenario
 * starts with a kinematic car overlapping a trigger patch, both writing to one shared log, and the
 * tests compare that log's lines.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace hr {
namespace {

using test::PhysicsFixture;

using Ending = std::function<void(Scene&, SceneObject& target)>;

// Ends the contact from inside the car's enter hook.
struct EndOnEnter : Behaviour {
    static constexpr std::string_view kTypeName = "EndOnEnter";
    Ending end;
    void triggerEnter(Collider& other) override {
        // An empty std::function throws when called, so a behaviour whose ending was not set does
        // nothing.
        if (end) end(scene(), other.sceneObject());
    }
};

struct Way {
    const char* name;
    Ending end;
    bool deferred;          // destruction takes effect at the end of the frame
    bool targetKeepsHooks;  // the ended collider's own behaviours stay live
};

const Way kWays[] = {
    {"object deactivated", [](Scene&, SceneObject& t) { t.setActive(false); }, false, false},
    {"collider disabled", [](Scene&, SceneObject& t) { t.getComponent<Collider>()->setEnabled(false); }, false, true},
    {"object destroyed", [](Scene& s, SceneObject& t) { s.destroy(t); }, true, false},
    {"collider destroyed", [](Scene& s, SceneObject& t) { s.destroy(*t.getComponent<Collider>()); }, true, true},
};

struct Scenario {
    // Must stay the first member: car and patch are initialised in declaration order by calls on
    // it.
    PhysicsFixture f;
    SceneObject& car;
    SceneObject& patch;
    // The car spans x -0.5 to 0.5 and the patch 0 to 1, so they overlap from the first step
    // without any motion.
    Scenario()
        : car(f.boxObject("car", {}, {1, 1, 1}, false)), patch(f.boxObject("patch", {0.5f, 0, 0}, {1, 1, 1}, true)) {
        f.body(car, true);
        f.listen(car);
        f.listen(patch);
    }
};

TEST(ContactEnd, EndingAnOverlappingColliderBetweenStepsGivesOneExit) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Scenario s;
        s.f.steps(3);
        // Step 1 gives the enter, steps 2 and 3 a stay each.
        ASSERT_EQ(s.f.count("car:stay:patch"), 2u);
        way.end(*s.f.scene, s.patch);
        s.f.steps(3);
        EXPECT_EQ(s.f.count("car:exit:patch"), 1u);
        // A deferred ending leaves the collider in place for the next frame's step, which adds a
        // third stay before the exit.
        EXPECT_EQ(s.f.count("car:stay:patch"), way.deferred ? 3u : 2u) << "no stays after the end";
        EXPECT_EQ(s.f.count("patch:exit:car"), way.targetKeepsHooks ? 1u : 0u);
        EXPECT_EQ(s.f.world().contactCount(), 0u);
    }
}

TEST(ContactEnd, EndingTheOtherColliderInsideAnEnterHookGivesItsExitRightAfter) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Scenario s;
        s.car.addComponent<EndOnEnter>().end = way.end;
        s.f.steps(3);
        std::vector<std::string> carLines;
        for (const std::string& l : s.f.log)
            if (l.starts_with("car:")) carLines.push_back(l);
        EXPECT_EQ(carLines, (std::vector<std::string>{"car:enter:patch", "car:exit:patch"}));
        // The car's side is told first. Deactivating the patch there silences its own listener
        // before its turn, so it hears no enter.
        EXPECT_EQ(s.f.count("patch:enter:car"), way.deferred || way.targetKeepsHooks ? 1u : 0u)
            << "the other side of the enter hears it while its behaviours are live";
        EXPECT_EQ(s.f.count("patch:exit:car"), way.targetKeepsHooks ? 1u : 0u);
    }
}

TEST(ContactEnd, AContactEndedByAnEarlierHookOfTheStepIsNotHeard) {
    Scenario s;
    SceneObject& other = s.f.boxObject("other", {-0.5f, 0, 0}, {1, 1, 1}, true);  // attached after the patch
    // The patch's enter comes first and disables the other trigger while that one's enter is still
    // waiting, so neither an enter nor an exit for it may be logged.
    s.car.addComponent<EndOnEnter>().end = [&](Scene&, SceneObject& touched) {
        if (&touched == &s.patch) other.getComponent<Collider>()->setEnabled(false);
    };
    s.f.steps(2);
    std::vector<std::string> carLines;
    for (const std::string& l : s.f.log)
        if (l.starts_with("car:")) carLines.push_back(l);
    EXPECT_EQ(carLines, (std::vector<std::string>{"car:enter:patch", "car:stay:patch"}));
}

TEST(ContactEnd, EndingTheBodysColliderTellsTheTrigger) {
    Scenario s;
    s.f.steps(2);
    // Destruction waits for the end of the frame, so the exit needs the second step. The car
    // reference must not be used after that.
    s.f.scene->destroy(s.car);
    s.f.steps(2);
    EXPECT_EQ(s.f.count("patch:exit:car"), 1u);
    EXPECT_EQ(s.f.count("car:exit:patch"), 0u) << "the destroyed car's behaviours hear nothing more";
}

TEST(ContactEnd, ReactivatedColliderEntersAgain) {
    Scenario s;
    s.f.steps(2);
    s.patch.setActive(false);
    s.f.steps(2);
    s.patch.setActive(true);
    s.f.steps(1);
    EXPECT_EQ(s.f.log.back(), "patch:enter:car");
    EXPECT_EQ(s.f.count("car:enter:patch"), 2u);
    EXPECT_EQ(s.f.count("car:exit:patch"), 1u);
}

TEST(ContactEnd, UnloadingASceneCallsNoHooks) {
    auto s = std::make_unique<Scenario>();
    s->f.steps(2);
    size_t before = s->f.log.size();
    // The log belongs to the fixture, not the scene, so it can still be read once the scene is
    // replaced.
    std::vector<std::string>& log = s->f.log;
    s->f.engine.setScene(std::make_unique<Scene>(s->f.engine.services(), 2));
    EXPECT_EQ(log.size(), before);
}

}  // namespace
}  // namespace hr
