/*
 * Drives villagers in a small scene and checks how PeopleScript reacts to contact, to arriving, to
 * missing ground and to obstacles. Each test builds its own PassengerFixture, lets frames run so
 * that hooks, physics and navigation take effect, then reads the state back from the villager's
 * components and from the vehicle's `peoplecount`. Contact is produced by moving a tagged trigger
 * box onto the villager and away again. PlayerScript::GameOver is static and outlives a fixture,
 * so a test that sets it must also clear it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PassengerFixture.h"
#include "grass/GrassScript.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavWorld.h"

namespace hr {

// Holds a reference, so each call reads the flag as it is at that moment; the PeopleScript must
// outlive this struct.
struct PeopleScriptAccess {
    PeopleScript& p;
    bool pickedup() const { return p.pickedup; }
    bool funcdone() const { return p.funcdone; }
};

namespace {

using test::PassengerFixture;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Leaves out y, so settling onto the ground doesn't count as movement.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A trigger box carrying `tag`, placed over the villager on the next physics step.
SceneObject& toucher(PassengerFixture& f, const std::string& tag) {
    SceneObject& o = f.s->create("Toucher " + tag);
    o.setTag(tag);
    // Parked 50 units below, the box overlaps nothing on the field until touch() moves it.
    o.setPosition({0, -50, 0});
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1, 1, 1});
    box.setTrigger(true);
    return o;
}

// Makes one complete contact: the box is set on the villager's current position, raised by half a
// unit, kept there for two frames, then parked again for two. The second pair of frames ends the
// overlap, so another call counts as a new contact and not as a continued one.
void touch(PassengerFixture& f, SceneObject& toucher, SceneObject& villager) {
    toucher.setPosition(villager.position() + Vec3{0, 0.5f, 0});
    f.frames(2);
    toucher.setPosition({0, -50, 0});
    f.frames(2);
}

TEST(PeopleScript, OnlyTheHarvesterPicksAVillagerUpAndOnlyOnce) {
    for (const char* tag : {"Harvester", "Player", "Untagged", "Grass"}) {
        SCOPED_TRACE(tag);
        PassengerFixture f;
        SceneObject& villager = f.villager({0, 0, 5});
        // Time for the villager to be walking already, which the "Walk" expectation for the other
        // tags relies on.
        f.frames(30);
        SceneObject& other = toucher(f, tag);
        touch(f, other, villager);
        touch(f, other, villager);  // a second contact

        const bool harvester = std::string(tag) == "Harvester";
        PeopleScriptAccess access{*villager.getComponent<PeopleScript>()};
        EXPECT_EQ(access.pickedup(), harvester);
        EXPECT_EQ(access.funcdone(), harvester);
        EXPECT_EQ(villager.getComponent<NavAgent>()->enabled(), !harvester);
        EXPECT_EQ(villager.getComponent<Animator>()->currentState(), harvester ? "Victory Idle" : "Walk");
        // An untouched count is -1, so one pickup gives 0; if the second contact counted as well,
        // it would be 1.
        EXPECT_EQ(f.ps->peoplecount, harvester ? 0 : -1) << "the vehicle was told once";
        EXPECT_EQ(f.count("collect"), harvester ? 1 : 0);
    }
}

TEST(PeopleScript, AfterTheExplosionATouchedVillagerStopsInItsVictoryPoseAndStays) {
    PassengerFixture f;
    SceneObject& villager = f.villager({0, 0, 5});
    f.frames(30);
    // Set only after the villager has walked for 30 frames, so the contact is the first thing it
    // does under this flag.
    PlayerScript::GameOver = true;
    touch(f, toucher(f, "Harvester"), villager);
    // Taken after the contact, so steps made before the villager stopped don't count as drift in
    // the check three seconds later.
    const Vec3 stopped = villager.position();
    f.seconds(3);
    EXPECT_TRUE(villager.getComponent<RigidBody>()->isKinematic());
    EXPECT_FALSE(villager.getComponent<NavAgent>()->enabled());
    EXPECT_EQ(villager.getComponent<Animator>()->currentState(), "Victory Idle");
    // No parent means it was not attached to the vehicle, and the unchanged -1 below means it was
    // not counted either.
    EXPECT_EQ(villager.parent(), nullptr);
    EXPECT_FALSE(villager.isDestroying());
    EXPECT_LT(flat(villager.position(), stopped), 1e-4f);
    EXPECT_EQ(f.ps->peoplecount, -1);
    // The flag is static; left true, it would carry over into tests that run later in the same
    // process.
    PlayerScript::GameOver = false;
}

// Arrived means less than 0.5 left on the path; the agent is held still at the distance given.
TEST(PeopleScript, ARemainingDistanceOfExactlyHalfAMetreIsNotArrived) {
    struct Case {
        float left;
        bool arrived;
    };
    for (const Case& c : {Case{0.49f, true}, Case{0.5f, false}, Case{0.75f, false}}) {
        SCOPED_TRACE(c.left);
        PassengerFixture f;
        SceneObject& villager = f.villager({0, 0, 0});
        NavAgent& agent = *villager.getComponent<NavAgent>();
        // A stopped agent still plans a path but doesn't move along it, so the remaining distance
        // stays at exactly `left` while the script looks at it.
        agent.isStopped = true;
        f.frames(2);
        ASSERT_TRUE(agent.setDestination({c.left, 0, 0}));
        f.frames(1);  // planned after the frame hooks of this frame
        ASSERT_FALSE(agent.pathPending());
        ASSERT_FLOAT_EQ(agent.remainingDistance(), c.left);
        f.frames(10);
        // Arrival shows only through its effect: at 0.49 the script replaces the destination, so
        // it no longer matches the one set above, while at 0.5 and 0.75 it is left as it was.
        EXPECT_EQ(flat(agent.destination(), {c.left, 0, 0}) > 1e-4f, c.arrived) << "a new destination is drawn";
    }
}

// The start hook faces the villager along the sum of its position and its destination, by the
// fixed fraction `rotatespeed` of the turn.
TEST(PeopleScript, StartFacesAlongTheSumOfPositionsByTheTurnFraction) {
    // 50 and 1 both give the full turn because the fraction is capped at 1, 0.25 gives a quarter
    // of it, and 0 leaves the villager facing along +z.
    for (float rotatespeed : {50.0f, 1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(rotatespeed);
        PassengerFixture f;
        SceneObject& villager = f.villager({3, 0, -4});
        villager.getComponent<PeopleScript>()->rotatespeed = rotatespeed;
        // Runs the start hooks alone, without a frame, so walking can't turn the villager before
        // its facing is read.
        f.s->runPendingStarts();
        const Vec3 target = villager.getComponent<NavAgent>()->destination();
        const Quat sum = lookRotation({target.x + 3, 0, target.z - 4});
        const Quat expected = slerp(Quat{}, sum, std::min(rotatespeed, 1.0f));
        const Vec3 forward = villager.forward();
        const Vec3 want = expected * Vec3{0, 0, 1};
        EXPECT_NEAR(forward.x, want.x, 1e-4f);
        EXPECT_NEAR(forward.z, want.z, 1e-4f);
        // Guards against aiming at the destination instead. With a target of (5, 0, 2), the sum is
        // (8, 0, -2) and the difference is (2, 0, 6), two clearly different headings. Partial
        // turns are left out, since they end on neither.
        if (rotatespeed >= 1) {
            Vec3 difference = Vec3{target.x - 3, 0, target.z + 4}.normalized();
            EXPECT_LT(forward.x * difference.x + forward.z * difference.z, 0.99f) << "not along the difference";
        }
    }
}

TEST(PeopleScript, RandomNavSphereGivesAMeshPointNearbyOrTheOriginItself) {
    struct Case {
        const char* name;
        bool field;
        Vec3 origin;
        bool onMesh;
    };
    const Case cases[] = {{"on the field", true, {2, 0, 3}, true},
                          {"near the edge: draws off the field come back onto it", true, {25, 0, 0}, true},
                          {"far from the field", true, {100, 0, 0}, false},
                          {"no field at all", false, {2, 0, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassengerFixture f({.field = c.field});
        // The result is random, so each origin is drawn many times.
        for (int i = 0; i < 50; ++i) {
            const Vec3 p = PeopleScript::RandomNavSphere(c.origin, PeopleScript::kWanderRadius, *f.s);
            ASSERT_TRUE(finite(p));
            if (c.onMesh) {
                // Two radii leave room for a draw up to one radius away plus the shift that brings
                // it back onto the mesh.
                EXPECT_LE((p - c.origin).length(), 2 * PeopleScript::kWanderRadius + 1e-3f);
                EXPECT_TRUE(f.s->system<NavWorld>().nearestPoint(p, 0.01f));
            } else {
                // Exact equality: with no mesh in reach, the origin comes back unchanged, not
                // merely a point close to it.
                EXPECT_EQ(p, c.origin);
            }
        }
    }
}

TEST(PeopleScript, VillagerWithNoMeshNearbyStandsWhereItIs) {
    PassengerFixture f;
    SceneObject& villager = f.villager({100, 0, 0});
    f.seconds(3);
    EXPECT_TRUE(finite(villager.position()));
    EXPECT_LT(flat(villager.position(), {100, 0, 0}), 1e-4f);
    // All four components are checked, because a turn computed from a degenerate direction would
    // show up here as NaN while the position stayed good.
    const Quat q = villager.rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
}

// A field with an island beside it: draws that land on the island cannot be walked to; the
// villager walks to the edge and goes on somewhere else.
TEST(PeopleScript, VillagerSentWhereItCannotGoPicksAnotherDestination) {
    // The field reaches x = 4 and the island starts at x = 11 - 5 = 6, so a gap of 2 parts them.
    // That is near enough for draws to land on the island, yet no path leads across.
    PassengerFixture f({.field = false}, [](PassengerFixture& p) {
        p.s->create("Field").addComponent<NavGround>().size = {8, 0, 8};
        SceneObject& island = p.s->create("Island");
        island.setPosition({11, 0, 0});
        island.addComponent<NavGround>().size = {10, 0, 10};
    });
    SceneObject& villager = f.villager({0, 0, 0});
    NavAgent& agent = *villager.getComponent<NavAgent>();
    f.frames(1);
    Vec3 last = agent.destination();
    double since = f.now(), longest = 0;
    int toIsland = 0, changes = 0;
    while (f.now() < 90) {
        f.frames(1);
        if (flat(agent.destination(), last) < 1e-4f) continue;
        // Measures how long the previous destination was kept, from the frame it appeared to the
        // frame it was replaced.
        longest = std::max(longest, f.now() - since);
        // Judges the destination just given up, so a draw on the island is counted once the
        // villager has moved on from it.
        toIsland += last.x > 5.5f;
        ++changes;
        last = agent.destination();
        since = f.now();
    }
    EXPECT_GT(toIsland, 0) << "the test needs a draw on the island";
    EXPECT_GT(changes, 10);
    EXPECT_LT(longest, 10) << "it stood still waiting for a point it could not reach";
    EXPECT_LT(villager.position().x, 4.0f) << "never on the island";
}

// A row of patches catches fire across the villager's way; it walks around the carved holes.
TEST(PeopleScript, VillagerWalksAroundARowOfBurningPatches) {
    std::vector<SceneObject*> patches;
    // The callback fills `patches` while the fixture is being constructed, so the vector has to be
    // declared before the fixture.
    PassengerFixture f({}, [&](PassengerFixture& p) {
        for (int i = 0; i < 5; ++i) {
            SceneObject& patch = p.s->create("Patch" + std::to_string(i));
            patch.setTag("Grass");
            // Centres lie at z = -1.8, -0.9, 0, 0.9 and 1.8. At a width of 1, neighbours overlap
            // by 0.1, which leaves no gap to slip through.
            patch.setPosition({0, 0, 0.9f * static_cast<float>(i - 2)});
            patch.addComponent<NavObstacle>().size = {1, 1, 1};
            patch.addComponent<GrassScript>();
            patches.push_back(&patch);
        }
    });
    SceneObject& villager = f.villager({-5, 0, 0.3f});
    NavAgent& agent = *villager.getComponent<NavAgent>();
    f.frames(2);
    for (SceneObject* patch : patches) {
        patch->setTag("BurningGrass");
        patch->getComponent<GrassScript>()->burnit();
    }
    // The straight line from (-5, 0.3) to (5, -0.3) crosses the middle of the row at z = 0, so
    // arriving requires a detour.
    ASSERT_TRUE(agent.setDestination({5, 0, -0.3f}));
    float deepest = -1e9f;
    bool arrived = false;
    for (int i = 0; i < 900 && !arrived; ++i) {
        f.frames(1);
        Vec3 p = villager.position();
        // How far the body reaches into the row's footprint (x within 0.5, z within 2.3).
        deepest =
            std::max(deepest, std::min(0.5f + agent.radius - std::fabs(p.x), 2.3f + agent.radius - std::fabs(p.z)));
        // The extra 0.1 ends the loop slightly early, because on arrival the script draws a new
        // destination and the villager would walk away.
        arrived = flat(p, {5, 0, -0.3f}) < PeopleScript::kArrived + 0.1f;
    }
    EXPECT_TRUE(arrived) << "stuck at " << villager.position().x << ", " << villager.position().z;
    EXPECT_LT(deepest, 0.05f) << "walked through the fire";
    for (SceneObject* patch : patches) EXPECT_TRUE(patch->getComponent<NavObstacle>()->carved());
}

}  // namespace
}  // namespace hr
