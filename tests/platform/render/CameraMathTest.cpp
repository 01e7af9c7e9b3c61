/*
 * Checks the conversions between screen pixels and world points, both as round trips and against
 * values worked out by hand. The parameterised tests run for several camera poses, fields of view
 * and viewports, and there one direction of the maths checks the other. The plain tests fix the
 * absolute scale, which a round trip cannot: two matching errors would cancel out. Screen y grows
 * upwards, and the z of a projected point is its distance along the view axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "platform/render/CameraMath.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
    Vec2 viewport;
};

class CameraMathTest : public ::testing::TestWithParam<Pose> {
protected:
    test::SceneFixture f;
    // Builds the camera from the test's parameter on the first call and hands back the same one
    // afterwards.
    Camera& camera() {
        if (!camera_) {
            const Pose& p = GetParam();
            SceneObject& o = f.scene->create("Camera");
            o.setPosition(p.position);
            o.setEulerAngles(p.euler);
            camera_ = &o.addComponent<Camera>();
            camera_->fieldOfView = p.fov;
            camera_->viewport = p.viewport;
        }
        return *camera_;
    }
    Camera* camera_ = nullptr;
};

TEST_P(CameraMathTest, ScreenToWorldAndBackLandsOnTheSamePixel) {
    Camera& c = camera();
    // The pixels are fixed while the viewport varies, so some lie off the screen: y = 1279 is well
    // above a 720 high one. The conversion must hold there too, without clamping.
    for (Vec2 s : {Vec2{0, 0}, Vec2{360, 640}, Vec2{719, 1279}, Vec2{100, 1000}, Vec2{650, 40}}) {
        for (float depth : {0.5f, 3.0f, 40.0f, 300.0f}) {
            Vec3 w = screenToWorldPoint(c, s, depth);
            Vec3 back = worldToScreenPoint(c, w);
            EXPECT_NEAR(back.x, s.x, 0.05f) << "depth " << depth;
            EXPECT_NEAR(back.y, s.y, 0.05f) << "depth " << depth;
            // The tolerance grows with the depth, 0.0005 at 0.5 and 0.3 at 300, as float error
            // does.
            EXPECT_NEAR(back.z, depth, depth * 1e-3f);
        }
        // Every point of the ray projects onto the pixel it was cast through.
        Ray ray = screenToWorldRay(c, s);
        EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
        // At 0 the start of the ray itself is projected, so it has to lie in front of the eye,
        // where a projection exists.
        for (float t : {0.0f, 5.0f, 80.0f}) {
            Vec2 p = worldToScreen(c, ray.at(t));
            EXPECT_NEAR(p.x, s.x, 0.05f);
            EXPECT_NEAR(p.y, s.y, 0.05f);
        }
    }
}

TEST_P(CameraMathTest, WorldToScreenAndBackFindsTheSamePoint) {
    Camera& c = camera();
    SceneObject& o = c.sceneObject();
    // The points are given in the camera's own space, so the depth to expect is simply local.z,
    // whatever the pose.
    for (Vec3 local : {Vec3{0, 0, 10}, Vec3{2, -1, 5}, Vec3{-3, 4, 25}}) {
        Vec3 world = o.transformPoint(local);
        Vec3 s = worldToScreenPoint(c, world);
        EXPECT_NEAR(s.z, local.z, 1e-3f);
        Vec3 back = screenToWorldPoint(c, {s.x, s.y}, s.z);
        EXPECT_NEAR(distance(back, world), 0, 2e-3f);
    }
}

TEST_P(CameraMathTest, TheViewAxisHitsTheMiddleAndRightIsRight) {
    Camera& c = camera();
    SceneObject& o = c.sceneObject();
    Vec2 mid = worldToScreen(c, o.position() + o.forward() * 7);
    EXPECT_NEAR(mid.x, c.viewport.x / 2, 1e-2f);
    EXPECT_NEAR(mid.y, c.viewport.y / 2, 1e-2f);
    Vec2 right = worldToScreen(c, o.position() + o.forward() * 7 + o.right());
    Vec2 up = worldToScreen(c, o.position() + o.forward() * 7 + o.up());
    EXPECT_GT(right.x, mid.x + 1);
    EXPECT_GT(up.y, mid.y + 1);  // y grows upwards, as the pointer's does
    EXPECT_LT(worldToScreenPoint(c, o.position() - o.forward()).z, 0) << "behind the camera";
}

// The poses include a turn about all three axes at once, a view almost straight down at 89
// degrees, a landscape viewport and one taller than 720 x 1280.
INSTANTIATE_TEST_SUITE_P(Poses, CameraMathTest,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, 60, {720, 1280}},
                                           Pose{{0, 17, -22}, {38, 0, 0}, 60, {720, 1280}},
                                           Pose{{5, 3, 8}, {20, 135, 10}, 35, {720, 1280}},
                                           Pose{{-4, 30, 2}, {89, 0, 0}, 90, {1280, 720}},
                                           Pose{{0, 17, -22}, {38, 0, 0}, 60, {720, 1558}}));

// A camera at the origin looking along +z.
Camera& plainCamera(test::SceneFixture& f, float fov, Vec2 viewport) {
    Camera& c = f.scene->create("Camera").addComponent<Camera>();
    c.fieldOfView = fov;
    c.viewport = viewport;
    return c;
}

TEST(CameraMath, KnownProjection) {
    test::SceneFixture f;
    // Half of 90 degrees has a tangent of 1, so at 5 ahead the view reaches 5 up and 5 to each
    // side. A point 5 up lands at 500 + 500 = 1000, and one 5 to the left at 0.
    Camera& c = plainCamera(f, 90, {1000, 1000});
    // At 90 degrees, a point as far up as it is ahead sits on the top edge.
    Vec2 s = worldToScreen(c, {0, 5, 5});
    EXPECT_NEAR(s.x, 500, 1e-3f);
    EXPECT_NEAR(s.y, 1000, 1e-2f);
    s = worldToScreen(c, {-5, 0, 5});
    EXPECT_NEAR(s.x, 0, 1e-2f);
}

// A phone taller than the portrait picture sees as wide and more above and below; a wider
// screen sees as high and more to the sides.
TEST(CameraMath, OtherShapesKeepTheViewsWidthOrHeight) {
    test::SceneFixture f;
    Camera& c = plainCamera(f, 60, {720, 1280});
    // The right edge and the top edge of the portrait view, 10 ahead.
    const float tanUp = std::tan(30 * kDegToRad), tanSide = tanUp * 720 / 1280;
    const Vec3 side{10 * tanSide, 0, 10}, up{0, 10 * tanUp, 10};
    EXPECT_NEAR(worldToScreen(c, side).x, 720, 0.05f);
    EXPECT_NEAR(worldToScreen(c, up).y, 1280, 0.05f);
    c.viewport = {720, 1558};
    EXPECT_NEAR(worldToScreen(c, side).x, 720, 0.05f) << "as wide on the taller phone";
    // The scale in pixels is unchanged, so the old top edge is still 640 above the middle, which
    // is now at 779. The formula gives 779 * (1 + 1280 / 1558), about 1419 of 1558.
    EXPECT_NEAR(worldToScreen(c, up).y, 779 * (1 + (720.0f / 1558) / (720.0f / 1280)), 0.1f)
        << "with more above the old top edge";
    c.viewport = {2770, 1280};
    EXPECT_NEAR(worldToScreen(c, up).y, 1280, 0.05f) << "as high on its side";
    // The old right edge stays 360 from the middle, at 1385 + 360 = 1745, well inside the limit of
    // 2077.5.
    EXPECT_LT(worldToScreen(c, side).x, 2770 * 0.75f) << "with more to the sides";
}

}  // namespace
}  // namespace hr
