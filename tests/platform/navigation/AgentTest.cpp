/*
 * Walks agents over small navigation meshes and checks where they end up, how they get there and
 * what they report on the way. A test builds ground and blockers in a NavFixture, adds agents,
 * calls setDestination and then lets simulated time pass. Accepting a destination and planning the
 * path are separate steps: until the path is planned it counts as pending and the remaining
 * distance is infinite. Later groups cover refused destinations, switching off, moving and
 * stopping an agent, a mesh changed during a walk, and repeatable results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

namespace hr {
namespace {

using test::flatDistance;
using test::NavFixture;

// Walking to a destination ------------------------------------------------------------------

struct WalkCase {
    const char* name;
    Vec3 start, target;
    float stoppingDistance;
    bool wall;  // a wall across the straight line, open at both ends
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, ReachesItsDestinationAndStandsThere) {
    const WalkCase& c = GetParam();
    NavFixture f;
    f.field();
    if (c.wall) f.blocker({0, 1, 0}, {1, 2, 16}, "Wall");
    NavAgent& a = f.agent(c.start);
    a.stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(a.setDestination(c.target));

    // Adds up the ground covered step by step, so that a detour can be told from a straight walk.
    float walked = 0;
    Vec3 last = a.sceneObject().position();
    bool arrived =
        f.runUntil([&] { return !a.pathPending() && a.remainingDistance() <= c.stoppingDistance + 0.05f; }, 20,
                   [&] {
                       Vec3 p = a.sceneObject().position();
                       walked += flatDistance(p, last);
                       last = p;
                       if (c.wall) {
                           // The wall reaches 0.5 either side of x = 0, and the agent's centre
                           // must stay a further radius away, less 2 cm of tolerance. Along z just
                           // the wall's own half length of 8 counts, so rounding its ends is not
                           // reported. The ASSERT leaves this lambda only; the walk itself goes
                           // on.
                           ASSERT_FALSE(std::fabs(p.x) < 0.5f + a.radius - 0.02f && std::fabs(p.z) < 8)
                               << "inside the wall at " << p.x << ", " << p.z;
                       }
                   });
    ASSERT_TRUE(arrived) << "stuck at " << last.x << ", " << last.z;
    f.seconds(1);  // settles without creeping on
    const Vec3 end = a.sceneObject().position();
    // The agent ends its stopping distance away from the target and not merely within it:
    // "StopsShort" should stand near x = 8, 2 short of 10.
    EXPECT_NEAR(flatDistance(end, c.target), c.stoppingDistance, 0.15f);
    EXPECT_LT(a.velocity().length(), 0.05f);
    if (c.wall) {
        // Over the wall's end the way is at least hypot(6, 8) = 10 up and 10 down, 20 in all,
        // against 12 straight through. One metre is allowed for stopping early and for the
        // summing.
        EXPECT_GT(walked, 2 * std::hypot(8.0f, 6.0f) - 1) << "went through the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Navigation, Walk,
                         ::testing::Values(WalkCase{"OpenField", {-10, 0, -10}, {10, 0, 8}, 0, false},
                                           WalkCase{"AroundAWall", {-6, 0, 0}, {6, 0, 0}, 0, true},
                                           WalkCase{"StopsShort", {-10, 0, 0}, {10, 0, 0}, 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavAgent, PathIsPendingUntilPlannedThenRemainingDistanceFollowsThePath) {
    NavFixture f;
    f.field();
    f.blocker({0, 1, 0}, {1, 2, 16}, "Wall");
    NavAgent& a = f.agent({-6, 0, 0});
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    // setDestination has only accepted the target here; no time has passed in which to plan a
    // path.
    EXPECT_TRUE(a.pathPending());
    EXPECT_TRUE(std::isinf(a.remainingDistance()));

    ASSERT_TRUE(f.runUntil([&] { return !a.pathPending(); }, 0.5));
    // Round the wall's end with the radius kept clear: to (-1, 8.5), across, and down to the goal.
    const float around = 2 * std::hypot(5.0f, 8.5f) + 2;
    EXPECT_NEAR(a.remainingDistance(), around, 1.0f);

    float before = a.remainingDistance();
    f.seconds(1);
    // The margin of 1 covers the start from rest, where the agent is still gaining speed.
    EXPECT_NEAR(before - a.remainingDistance(), a.speed, 1.0f) << "about a second of walking at full speed";
}

TEST(NavAgent, TurnsToFaceWhereItWalks) {
    NavFixture f;
    f.field();
    NavAgent& a = f.agent({-5, 0, 2});
    ASSERT_TRUE(a.setDestination({5, 0, 2}));
    f.seconds(1);
    Vec3 forward = a.sceneObject().forward();
    // The tolerance on x can be the tighter one, because a small error in heading shows mostly in
    // z: with z off by 0.15, x is still 0.989.
    EXPECT_NEAR(forward.x, 1, 0.02f);
    EXPECT_NEAR(forward.z, 0, 0.15f);
}

// Where a destination cannot be reached -------------------------------------------------------

struct OffMeshCase {
    const char* name;
    Vec3 target;
    bool walking;  // already on its way somewhere else
};

class OffMesh : public ::testing::TestWithParam<OffMeshCase> {};

TEST_P(OffMesh, LeavesTheAgentWhereItStands) {
    const OffMeshCase& c = GetParam();
    NavFixture f;
    f.field();
    NavAgent& a = f.agent({0, 0, 0});
    if (c.walking) {
        ASSERT_TRUE(a.setDestination({10, 0, 0}));
        f.seconds(1);
    }
    const Vec3 at = a.sceneObject().position();
    EXPECT_FALSE(a.setDestination(c.target));
    // A refused target also drops the destination the agent had before, as "WhileWalking" shows.
    EXPECT_FALSE(a.hasDestination());
    EXPECT_FALSE(a.pathPending());
    f.seconds(2);
    const Vec3 end = a.sceneObject().position();
    // A NaN target would spread into the position if it ever reached the steering.
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
    // A walking agent brakes to a stop: 3.5 m/s at 8 m/s² takes under a metre.
    EXPECT_LT(flatDistance(end, at), c.walking ? 1.0f : 1e-4f);
    // Without a destination the distance left is 0, not the infinity of a pending path, so a
    // caller waiting for arrival is released.
    EXPECT_EQ(a.remainingDistance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Navigation, OffMesh,
                         ::testing::Values(OffMeshCase{"FarOffTheField", {100, 0, 0}, false},
                                           OffMeshCase{"HighAboveIt", {0, 40, 0}, false},
                                           OffMeshCase{"NotANumber", {NAN, 0, 0}, false},
                                           OffMeshCase{"WhileWalking", {100, 0, 0}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A destination on ground the agent cannot walk to (another field across a gap): it walks to the
// nearest point it can reach and, standing there, has nothing left to walk, so a caller that waits
// for arrival sends it somewhere else instead of waiting for ever.
TEST(NavAgent, UnreachableDestinationEndsWhereThePathEnds) {
    NavFixture f;
    f.field(10);
    NavGround& far = f.scene->create("Island").addComponent<NavGround>();
    far.sceneObject().setPosition({12, 0, 0});
    far.size = {6, 0, 6};
    NavAgent& a = f.agent({0, 0, 0});
    ASSERT_TRUE(a.setDestination({12, 0, 0})) << "the island is on the mesh";
    // Walking there the distance left is along the path it has; standing there, nothing is left.
    bool near = false;
    // The condition is never true, so the run uses its full 12 seconds and returns false; the real
    // checks are in the callback.
    ASSERT_FALSE(f.runUntil([] { return false; }, 12,
                            [&] {
                                if (a.pathPending()) return;
                                // `near` is updated after the check, so the first step close to
                                // the end only arms it. From then on the distance must stay small:
                                // a jump back to the full distance to the island would fail here.
                                if (near) {
                                    ASSERT_LT(a.remainingDistance(), 0.5f) << "at t = " << f.now();
                                }
                                near = near || a.remainingDistance() < 0.5f;
                            }));
    // Without this the test could pass with the check in the callback never armed.
    EXPECT_TRUE(near);
    EXPECT_LT(a.sceneObject().position().x, 5.0f) << "on its own field";
    EXPECT_GT(a.sceneObject().position().x, 3.5f) << "at its edge";
    EXPECT_LT(a.velocity().length(), 0.01f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
}

TEST(NavAgent, WithoutGroundItStaysPutAndSaysWhy) {
    NavFixture f;
    NavAgent& a = f.agent({1, 0, 1});
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    f.frames(10);
    // Exact equality is meant: an agent with no mesh must not be nudged at all.
    EXPECT_EQ(a.sceneObject().position(), (Vec3{1, 0, 1}));
    EXPECT_TRUE(f.logged("no NavGround"));
}

// Enable and disable ------------------------------------------------------------------------------

struct SwitchOff {
    const char* name;
    void (*off)(NavAgent&);
    void (*on)(NavAgent&);
};

class Disabled : public ::testing::TestWithParam<SwitchOff> {};

TEST_P(Disabled, AgentStaysPutThenRejoinsWhereItsObjectStands) {
    NavFixture f;
    f.field();
    NavAgent& a = f.agent({-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    f.seconds(1);
    GetParam().off(a);
    // Read straight after switching off, with no frame between, so even one last step of movement
    // would show.
    const Vec3 at = a.sceneObject().position();
    f.seconds(2);
    EXPECT_EQ(a.sceneObject().position(), at);
    EXPECT_FALSE(a.onMesh());
    EXPECT_FALSE(a.setDestination({10, 0, 0}));

    // Moved while off: on its return the agent has to take up the object's new place instead of
    // pulling it back to where it left the mesh.
    a.sceneObject().setPosition({0, 0, 8});
    GetParam().on(a);
    // The position is checked a frame later, so that the agent has had an update in which to
    // rejoin.
    f.frames(1);
    EXPECT_LT(flatDistance(a.sceneObject().position(), {0, 0, 8}), 1e-3f) << "put back where the object stands";
    ASSERT_TRUE(a.setDestination({0, 0, -8}));
    ASSERT_TRUE(f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 10));
    EXPECT_LT(flatDistance(a.sceneObject().position(), {0, 0, -8}), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, Disabled,
                         ::testing::Values(SwitchOff{"Component", [](NavAgent& a) { a.setEnabled(false); },
                                                     [](NavAgent& a) { a.setEnabled(true); }},
                                           SwitchOff{"Object", [](NavAgent& a) { a.sceneObject().setActive(false); },
                                                     [](NavAgent& a) { a.sceneObject().setActive(true); }}),
                         [](const auto& p) { return std::string(p.param.name); });

// Unlike switching off, moving the object keeps the destination: setDestination is not called
// again, and the agent still reaches (10, 0, 0).
TEST(NavAgent, ObjectMovedByCodeWalksOnFromWhereItWasPut) {
    NavFixture f;
    f.field();
    NavAgent& a = f.agent({-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    f.seconds(1);
    a.sceneObject().setPosition({5, 0, 5});
    f.frames(1);
    // The agent may already have taken a step towards its goal in this frame, hence the wider
    // tolerance.
    EXPECT_LT(flatDistance(a.sceneObject().position(), {5, 0, 5}), 0.2f);
    ASSERT_TRUE(f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 10));
    EXPECT_LT(flatDistance(a.sceneObject().position(), {10, 0, 0}), 0.2f);
}

TEST(NavAgent, StoppedAgentComesToRestKeepingItsPathThenWalksOn) {
    NavFixture f;
    f.field();
    NavAgent& a = f.agent({-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    f.seconds(1);
    a.isStopped = true;
    f.seconds(1);  // braking from 3.5 m/s at 8 m/s² takes under half a second
    const Vec3 held = a.sceneObject().position();
    f.seconds(1);
    EXPECT_LT(flatDistance(a.sceneObject().position(), held), 1e-3f);
    EXPECT_TRUE(a.hasDestination());
    // The way is straight along x, so what is left is simply 10 minus the x at which it was held.
    EXPECT_NEAR(a.remainingDistance(), 10 - held.x, 0.2f);

    a.isStopped = false;
    // No check for a pending path is needed, as the old one was kept through the stop.
    ASSERT_TRUE(f.runUntil([&] { return a.remainingDistance() < 0.1f; }, 10));
    EXPECT_LT(flatDistance(a.sceneObject().position(), {10, 0, 0}), 0.2f);
}

// A blocker added at run time rebuilds the mesh; walking agents carry on around it.
TEST(NavAgent, BlockerPlacedWhileWalkingIsWalkedAround) {
    NavFixture f;
    f.field();
    // The blocker is symmetric about z = 0, so starting at z = 0.2 makes the way round its +z end
    // slightly shorter than the other.
    NavAgent& a = f.agent({-10, 0, 0.2f});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    f.seconds(1);
    f.blocker({0, 1, 0}, {2, 2, 6}, "Haystack");
    float deepest = -1e9f;
    ASSERT_TRUE(f.runUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 15,
                           [&] {
                               Vec3 p = a.sceneObject().position();
                               // Depth inside the haystack's footprint (half sizes 1 and 3) grown
                               // by the radius. The smaller of the two axis depths counts, so it
                               // is positive only when the agent is inside on both. With a radius
                               // of 0.5, (1.4, 0) gives min(0.1, 3.5) = 0.1, inside, and (0, 3.6)
                               // gives min(1.5, -0.1) = -0.1, outside.
                               deepest = std::max(
                                   deepest, std::min(1 + a.radius - std::fabs(p.x), 3 + a.radius - std::fabs(p.z)));
                           }));
    EXPECT_LT(deepest, 0.02f);
}

TEST(NavAgent, AgentPastTheCrowdsRoomStaysPutAndIsNamed) {
    NavFixture f;
    NavSettings s;
    // With room for two, the agents made first take the places, and the third is refused when it
    // asks for a destination.
    s.maxAgents = 2;
    f.world().configure(s);
    f.field();
    f.agent({0, 0, 0}, "First");
    f.agent({2, 0, 0}, "Second");
    NavAgent& third = f.agent({4, 0, 0}, "Third");
    EXPECT_FALSE(third.setDestination({4, 0, 8}));
    f.seconds(1);
    EXPECT_EQ(third.sceneObject().position(), (Vec3{4, 0, 0}));
    EXPECT_TRUE(f.logged("NavAgent on object \"Third\": the crowd is full"));
}

// A behaviour sends its agent off from its start hook, before the first frame has built the mesh.
struct Walker : Behaviour {
    static constexpr std::string_view kTypeName = "Walker";
    bool accepted = false;
    // The answer is stored so that the test can check it after setScene returns. The NavAgent must
    // already be on the object, since the result of getComponent is used unchecked.
    void start() override { accepted = sceneObject().getComponent<NavAgent>()->setDestination({6, 0, 6}); }
};

TEST(NavAgent, StartHookOfALoadedSceneCanSendItsAgentOff) {
    Engine engine;
    engine.services().log.setEcho(false);
    auto scene = std::make_unique<Scene>(engine.services(), 1);
    scene->beginLoading();
    scene->create("Field").addComponent<NavGround>().size = {20, 0, 20};
    SceneObject& v = scene->create("Villager");
    v.addComponent<NavAgent>();
    Walker& w = v.addComponent<Walker>();
    scene->finishLoading();
    // Moving the pointer hands over ownership but leaves the scene where it is, so `v` and `w`
    // stay valid. The start hooks run inside this call, which is why `accepted` can be read before
    // any frame.
    engine.setScene(std::move(scene));
    EXPECT_TRUE(w.accepted);
    // 300 frames are 5 seconds; the 8.5 metres to (6, 0, 6) take about 2.5 at 3.5 m/s.
    for (int i = 0; i < 300; ++i) engine.frame(1.0f / 60);
    EXPECT_LT(test::flatDistance(v.position(), {6, 0, 6}), 0.2f);
}

// Determinism ------------------------------------------------------------------------------------

std::vector<Vec3> crossingRun() {
    NavFixture f;
    f.field();
    f.blocker({0, 1, 0}, {3, 2, 3});
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kPi / 4;
        Vec3 from{8 * std::cos(angle), 0, 8 * std::sin(angle)};
        agents.push_back(&f.agent(from));
        agents.back()->setDestination(-1 * from);
    }
    f.frames(240);
    std::vector<Vec3> out;
    for (NavAgent* a : agents) out.push_back(a->sceneObject().position());
    return out;
}

// Each run builds a fixture of its own, and the positions are compared exactly: a difference in
// order or leftover state in the crowd would show as a changed float.
TEST(NavAgent, SameInputGivesTheSamePositions) {
    const std::vector<Vec3> first = crossingRun();
    const std::vector<Vec3> second = crossingRun();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
        // The blocker's half size of 1.5 plus a radius of 0.5 keeps an agent's centre at least 2
        // from the middle.
        EXPECT_GT(flatDistance(first[i], {0, 0, 0}), 2.0f) << "agent " << i << " is inside the blocker";
    }
}

}  // namespace
}  // namespace hr
