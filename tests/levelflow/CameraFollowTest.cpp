/*
 * Checks that CameraFollow holds the camera at the offset measured on its first frame, overriding
 * position tweens but leaving rotation alone, and that dontfollow suspends it.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "levelflow/CameraFollow.h"

namespace hr {
namespace {

// The player is assigned before the first frame, because the start hook measures the offset from
// it.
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
        frames(1);  // start hook
    }
};

TEST(CameraRig, KeepsTheStartOffsetExactlyWhateverTweenRunsOnTheCamera) {
    Rig r;
    // This is {1.75, 5.6, -18.5}.
    const Vec3 offset = Vec3{3, 5.7f, -22} - Vec3{1.25f, 0.1f, -3.5f};
    EXPECT_EQ(r.rig->followOffset(), offset);
    // Pulls the camera far away; the exact match in each frame shows that the rig writes its
    // position after the tween.
    r.engine.tweens().move(r.cam, {40, 40, 40}, 1);
    for (int i = 0; i < 20; ++i) {
        r.vehicle.setPosition(r.vehicle.position() + Vec3{0.37f, 0, 0.11f});
        r.frames(1);
        EXPECT_EQ(r.cam.position(), r.vehicle.position() + offset) << "frame " << i;
    }
}

TEST(CameraRig, NeverTurnsTheCamera) {
    Rig r;
    r.engine.tweens().rotateLocal(r.cam, {50, 10, 0}, 0.5f);
    r.frames(60);
    Vec3 angles = r.cam.localEulerAngles();
    EXPECT_NEAR(angles.x, 50, 1e-3f);
    EXPECT_NEAR(angles.y, 10, 1e-3f);
}

TEST(CameraRig, LeavesTheCameraAloneWhileSwitchedOff) {
    Rig r;
    r.rig->dontfollow = true;
    r.vehicle.setPosition({10, 0, 10});
    r.cam.setPosition({0, 1, 2});
    r.frames(3);
    EXPECT_EQ(r.cam.position(), (Vec3{0, 1, 2}));
    // Following resumes with the original offset, not the one the camera had while switched off.
    r.rig->dontfollow = false;
    r.frames(1);
    EXPECT_EQ(r.cam.position(), r.vehicle.position() + r.rig->followOffset());
}

}  // namespace
}  // namespace hr
