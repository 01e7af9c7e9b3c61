#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "PlayerScriptAccess.h"

namespace hr {
namespace {

// The vehicle of the small test level, driven step by step: the stick is set on the joystick
// named "Movement" and the physics-step hook is called directly, so each case sees exactly
// what one step writes.
struct Driving : ::testing::Test {
    test::LevelFixture level;
    PlayerScript& ps = level.vehicle();
    SceneObject& vehicle = level.object("Tractor");

    void SetUp() override { GameManagerScript::LevelDone = false; }
    void TearDown() override { GameManagerScript::LevelDone = false; }
    void stick(float h, float v) {
        level.joystick().horizontal = h;
        level.joystick().vertical = v;
    }
    float yaw() const { return vehicle.eulerAngles().y; }
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(Driving, VelocityIsStickTimesDriveFactorTimesStepWithoutNormalising) {
    // movespeed 150, step 0.02 s: full stick is 3 units per second along the world axes.
    struct Case {
        float h, v;
        Vec3 velocity;
    };
    const Case cases[] = {
        {1, 0, {3, 0, 0}}, {1, 1, {3, 0, 3}}, {0, -0.5f, {0, 0, -1.5f}}, {-0.3f, 0.4f, {-0.9f, 0, 1.2f}}};
    for (const Case& c : cases) {
        stick(c.h, c.v);
        ps.physicsStep();
        expectNear(level.body().velocity(), c.velocity);
    }
    stick(1, 1);
    ps.physicsStep();
    EXPECT_NEAR(level.body().velocity().length(), 3 * std::sqrt(2.0f), 1e-5f);
}

TEST_F(Driving, ReleasingTheStickStopsDeadAndKeepsTheHeading) {
    stick(1, 0);
    for (int i = 0; i < 5; ++i) ps.physicsStep();
    Quat heading = vehicle.rotation();
    stick(0, 0);
    ps.physicsStep();
    EXPECT_EQ(level.body().velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(vehicle.rotation(), heading);
    EXPECT_EQ(PlayerScriptAccess{ps}.Direction(), (Vec3{0, 0, 0}));
}

TEST_F(Driving, VerticalSpeedIsDiscardedEveryStep) {
    for (float vy : {5.0f, -7.5f}) {
        level.body().setVelocity({0.5f, vy, 0.25f});
        stick(0, 1);
        ps.physicsStep();
        EXPECT_EQ(level.body().velocity().y, 0) << vy;
    }
}

TEST_F(Driving, NothingIsWrittenOnceTheLevelIsWon) {
    stick(1, 0);
    ps.physicsStep();
    level.body().setVelocity({1, 2, 3});
    Quat heading = vehicle.rotation();
    GameManagerScript::LevelDone = true;
    for (int i = 0; i < 3; ++i) ps.physicsStep();
    EXPECT_EQ(level.body().velocity(), (Vec3{1, 2, 3}));
    EXPECT_EQ(vehicle.rotation(), heading);
}

TEST_F(Driving, HeadingClosesItsShareOfTheRemainingAnglePerStepWithTheFactorClamped) {
    // Stick to the right: the target heading is 90 degrees; one step turns by
    // clamp(rotatespeed x 0.02, 0, 1) of the way.
    struct Case {
        float rotatespeed;
        float yawAfterOneStep;
    };
    const Case cases[] = {{4, 90 * 0.08f}, {25, 45}, {50, 90}, {400, 90}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        vehicle.setRotation(Quat::identity());
        ps.rotatespeed = c.rotatespeed;
        stick(1, 0);
        ps.physicsStep();
        float y = yaw();
        if (y > 180) y -= 360;
        EXPECT_NEAR(y, c.yawAfterOneStep, 1e-3f) << "rotatespeed " << c.rotatespeed;
        expectNear(level.body().velocity(), {3, 0, 0});
    }
}

TEST_F(Driving, TheVelocityFollowsTheStickNotTheHeading) {
    vehicle.setRotation(Quat::euler({0, 135, 0}));
    ps.rotatespeed = 0;
    stick(0, 1);
    ps.physicsStep();
    expectNear(level.body().velocity(), {0, 0, 3});
    EXPECT_NEAR(yaw(), 135, 1e-3f);
}

TEST_F(Driving, WithoutAJoystickNamedMovementTheVehicleStandsStillAndSaysSo) {
    level.object("Movement").setName("Stick");
    level.body().setVelocity({1, 0, 1});
    for (int i = 0; i < 4; ++i) ps.physicsStep();
    EXPECT_EQ(level.body().velocity(), (Vec3{0, 0, 0}));
    ASSERT_EQ(level.logLines.size(), 1u);
    EXPECT_NE(level.logLines[0].find("\"Movement\""), std::string::npos) << level.logLines[0];
}

TEST_F(Driving, TheStickDrivesTheBodyThroughTheEngineOncePlayIsPressed) {
    level.engine.input().setStick({0, 1});
    level.until(2.5);  // the intro is over; the joystick is still off
    Vec3 before = vehicle.position();
    EXPECT_NEAR(before.z, test::kVehicleStart.z, 1e-3f);
    level.ui().playbtn();
    level.seconds(1);
    EXPECT_NEAR(vehicle.position().z - before.z, 3, 1e-3f);
    EXPECT_NEAR(vehicle.position().x, before.x, 1e-4f);
    EXPECT_NEAR(vehicle.position().y, before.y, 0.01f);
}

// On the level's ground, under gravity, nothing rubs the vehicle: each step moves it by exactly
// its velocity times the step, 0.06 at full stick.
TEST_F(Driving, OnTheGroundEachStepMovesTheVehicleExactlyAsFarAsItsVelocity) {
    struct Case {
        Vec2 stick;
        Vec3 perStep;
    };
    const Case cases[] = {{{0, 1}, {0, 0, 0.06f}}, {{1, 1}, {0.06f, 0, 0.06f}}, {{-0.5f, 0}, {-0.03f, 0, 0}}};
    level.until(2.5);
    level.ui().playbtn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stick.x) + ", " + std::to_string(c.stick.y));
        level.engine.input().setStick(c.stick);
        level.frames(1, 0.02f);  // a step to take up the new stick
        for (int i = 0; i < 50; ++i) {
            Vec3 before = vehicle.position();
            level.frames(1, 0.02f);
            expectNear(vehicle.position() - before, c.perStep, 1e-5f);
        }
    }
}

// Start hook: the burned lists copy each part's material count and hold only the burned
// colour; the parts keep their own look.
TEST(VehicleStart, PreparesBurnedListsAndResetsTheSharedFlags) {
    PlayerScript::GameOver = true;
    PlayerScript::onfire = 3;
    PlayerScript::onebyone = true;
    test::LevelFixture level;
    PlayerScript& ps = level.vehicle();
    PlayerScriptAccess a{ps};
    const Color grey = ps.BurnedGrey;
    const std::pair<const std::vector<Color>*, size_t> lists[] = {
        {&ps.tracmats, 2}, {&a.harmats(), 1}, {&a.trailmats(), 3}, {&a.trail2mats(), 0}, {&a.trail3mats(), 0}};
    for (auto [list, count] : lists) {
        EXPECT_EQ(list->size(), count);
        for (Color c : *list) EXPECT_EQ(c, grey);
    }
    EXPECT_EQ(level.object("Tractor").getComponent<MeshRenderer>()->materials[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(level.object("Trailer1").getComponent<MeshRenderer>()->materials[2], (Color{0.5f, 0.3f, 0, 1}));

    EXPECT_FALSE(PlayerScript::GameOver);
    EXPECT_EQ(PlayerScript::onfire, 0);
    EXPECT_FALSE(PlayerScript::onebyone);
    EXPECT_EQ(ps.peoplecount, -1);
    EXPECT_TRUE(ps.Collectibles.empty());
    EXPECT_EQ(a.gm().get(), &level.manager());
    EXPECT_EQ(a.rb().get(), &level.body());
}

}  // namespace
}  // namespace hr
