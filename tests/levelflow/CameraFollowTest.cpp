/*
 * Moves a vehicle frame by frame and checks where the camera rig puts the camera, then checks by
 * plain geometry that a computed start framing keeps wide signs in the picture. Each rig test
 * builds a fresh Rig, whose constructor places both objects and runs one frame, then changes
 * something and steps on. The framing test needs no scene. The play flag in state is global, so
 * the test that raises it lowers it again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "levelflow/CameraFollow.h"
#include "levelflow/GameState.h"
#include "levelflow/StartFraming.h"

namespace hr {
namespace {

struct Rig : test::SceneFixture {
    SceneObject& vehicle = scene->create("Vehicle");
    SceneObject& cam = scene->create("Camera");
    CameraFollow* rig = nullptr;

    Rig() {
        vehicle.setPosition({1.25f, 0.1f, -3.5f});
        cam.setPosition({3, 5.7f, -22});
        cam.setLocalEulerAngles({35, 0, 0});
        rig = &cam.addComponent<CameraFollow>();
        rig->player = &vehicle;
        // Both poses must be set before this frame, since the expected offset is the difference of
        // the start positions: (1.75, 5.6, -18.5).
        frames(1);  // start hook
    }
};

TEST(CameraRig, KeepsTheStartOffsetExactlyWhateverTweenRunsOnTheCamera) {
    Rig r;
    const Vec3 offset = Vec3{3, 5.7f, -22} - Vec3{1.25f, 0.1f, -3.5f};
    EXPECT_EQ(r.rig->followOffset(), offset);
    // The tween pulls at the same position the rig writes, so an exact match in each frame shows
    // that the rig has the last word.
    r.engine.tweens().move(r.cam, {40, 40, 40}, 1);
    for (int i = 0; i < 20; ++i) {
        r.vehicle.setPosition(r.vehicle.position() + Vec3{0.37f, 0, 0.11f});
        r.frames(1);
        EXPECT_EQ(r.cam.position(), r.vehicle.position() + offset) << "frame " << i;
    }
}

TEST(CameraRig, NeverTurnsTheCamera) {
    Rig r;
    // The tween ends within these frames; a rig that also wrote the rotation would spoil the final
    // 50 and 10.
    r.engine.tweens().rotateLocal(r.cam, {50, 10, 0}, 0.5f);
    r.frames(60);
    Vec3 angles = r.cam.localEulerAngles();
    EXPECT_NEAR(angles.x, 50, 1e-3f);
    EXPECT_NEAR(angles.y, 10, 1e-3f);
}

TEST(CameraRig, HoldsAFramingThroughPlayUntilTheVehicleMovesThenEasesIntoItsOffset) {
    Rig r;
    const Vec3 offset = r.rig->followOffset(), framed{3, 20, -40};
    r.rig->holdAt(framed);
    r.frames(5);
    EXPECT_EQ(r.cam.position(), framed) << "held on the menu";
    state::LevelStart = true;
    r.frames(5);
    EXPECT_EQ(r.cam.position(), framed) << "held after Play while the vehicle stands";
    // The framing starts about 23 units from the follow position. From here the gap may not grow
    // from one frame to the next, although the goal moves too.
    float last = distance(r.cam.position(), r.vehicle.position() + offset);
    for (int i = 0; i < 70; ++i) {
        r.vehicle.setPosition(r.vehicle.position() + Vec3{0, 0, 0.05f});
        r.frames(1);
        float now = distance(r.cam.position(), r.vehicle.position() + offset);
        EXPECT_LE(now, last + 1e-4f) << "frame " << i;
        last = now;
    }
    EXPECT_EQ(r.cam.position(), r.vehicle.position() + offset) << "eased in within a second of the first move";
    state::LevelStart = false;
}

TEST(CameraRig, LeavesTheCameraAloneWhileSwitchedOff) {
    Rig r;
    r.rig->dontfollow = true;
    r.vehicle.setPosition({10, 0, 10});
    // Far from the follow position of (11.75, 5.6, 10 - 18.5), so even one write by the rig would
    // show.
    r.cam.setPosition({0, 1, 2});
    r.frames(3);
    EXPECT_EQ(r.cam.position(), (Vec3{0, 1, 2}));
    r.rig->dontfollow = false;
    r.frames(1);
    EXPECT_EQ(r.cam.position(), r.vehicle.position() + r.rig->followOffset());
}

// The start of play's framing holds a sign's whole word across the picture, not its middle only,
// however wide the word.
TEST(StartFraming, HoldsEachSignsWholeWidthInsideThePicture) {
    const Quat turn = Quat::euler({35, 0, 0});
    const Vec3 right = turn * Vec3{1, 0, 0}, ahead = turn * Vec3{0, 0, 1};
    // Half the picture's width at depth 1: tan(22.5°) * 0.5625 is about 0.233, so at depth 20 the
    // picture reaches 4.66 to each side.
    const float fov = 45, aspect = 0.5625f, tx = std::tan(fov * kDegToRad * 0.5f) * aspect;
    for (float halfWidth : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE("half width " + std::to_string(halfWidth));
        const std::vector<FramedPoint> points{{{0, 0, 0}}, {{6, 0, 8}, kFramedZoneLowest, halfWidth}};
        std::optional<Vec3> eye = framingPosition(Vec3{0, 6, -10}, turn, fov, aspect, points);
        ASSERT_TRUE(eye);
        const Vec3 d = points[1].at - *eye;
        const float z = dot(d, ahead), x = dot(d, right);
        // At depth 20 a word of half width 3 fits only if its centre is within 1.66 of the middle.
        EXPECT_LE(x + halfWidth, z * tx + 1e-3f) << "the word's right end in the picture";
        EXPECT_GE(x - halfWidth, -z * tx - 1e-3f) << "the word's left end in the picture";
    }
}

}  // namespace
}  // namespace hr
