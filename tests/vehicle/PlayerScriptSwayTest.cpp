/*
 * Sets the tractor's rotation, runs the vehicle for a frame and checks the local rotation each
 * trailer ends up with. The expected angles come from the raw quaternion components, not from a
 * true Euler conversion. Each test builds its own level fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"

namespace hr {
namespace {

Quat headingWith(float qx, float qy, float qz) { return Quat{qx, qy, qz, std::sqrt(1 - qx * qx - qy * qy - qz * qz)}; }

void expectEuler(const SceneObject& trailer, Vec3 degrees) {
    EXPECT_LT(angleBetween(trailer.localRotation(), Quat::euler(degrees)), 1e-3f)
        << trailer.name() << " expected (" << degrees.x << ", " << degrees.y << ", " << degrees.z << ")";
}

TEST(TrailerSway, YawIsAHundredTimesQyClampedPerTrailer) {
    struct Case {
        float qy;
        float first, second, third;
    };
    // A qy of 0.2 gives 20 degrees, cut to 15, 10 and 5. The limits are not symmetric: -0.5 gives
    // -50, cut to -30 for the first trailer and -5 for the others.
    const Case cases[] = {
        {0.2f, 15, 10, 5}, {-0.1f, -10, -5, -5}, {0.03f, 3, 3, 3}, {-0.5f, -30, -5, -5}, {0, 0, 0, 0}};
    test::LevelFixture level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qy);
        level.object("Tractor").setRotation(headingWith(0, c.qy, 0));
        level.vehicle().frame();
        expectEuler(level.object("Trailer1"), {0, c.first, 0});
        expectEuler(level.object("Trailer2"), {0, c.second, 0});
        expectEuler(level.object("Trailer3"), {0, c.third, 0});
    }
}

TEST(TrailerSway, PitchAndRollTakeTheQuaternionComponentsAsDegrees) {
    test::LevelFixture level;
    level.object("Tractor").setRotation(headingWith(0.3f, 0.05f, -0.4f));
    level.vehicle().frame();
    expectEuler(level.object("Trailer1"), {0.3f, 5, -0.4f});
    expectEuler(level.object("Trailer3"), {0.3f, 5, -0.4f});
}

TEST(TrailerSway, RunsEveryFrameWhateverTheLevelState) {
    test::LevelFixture level;
    // The flag is static and outlives the fixture, so the test clears it again at the end.
    GameManagerScript::LevelDone = true;
    level.object("Tractor").setRotation(headingWith(0, 0.08f, 0));
    level.frames(1);
    expectEuler(level.object("Trailer1"), {0, 8, 0});
    GameManagerScript::LevelDone = false;
}

}  // namespace
}  // namespace hr
