// Steady driving drawn at several frame rates: the picture shows the vehicle between its last
// two physics steps, the camera rig's camera and the trailer go with it, and every frame moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SceneFixture.h"
#include "levelflow/CameraFollow.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

struct Drive : test::SceneFixture {
    SceneObject& vehicle = scene->create("Vehicle");
    SceneObject& trailer = scene->create("Trailer", &vehicle);
    SceneObject& post = scene->create("Post");
    SceneObject& cam = scene->create("Camera");
    RigidBody* body = nullptr;
    FrameBuilder builder;
    FrameData frame;

    Drive() {
        body = &vehicle.addComponent<RigidBody>();
        body->setUseGravity(false);
        vehicle.addComponent<BoxCollider>();
        trailer.setLocalPosition({0, 0.5f, -2});
        trailer.addComponent<MeshRenderer>().mesh = Primitive::Sphere;
        post.setPosition({1, 0, 36});
        post.addComponent<MeshRenderer>().mesh = Primitive::Cylinder;
        cam.setPosition({0, 12, -12});
        cam.setLocalEulerAngles({45, 0, 0});
        cam.addComponent<Camera>();
        cam.addComponent<CameraFollow>().player = &vehicle;
        frames(1);
    }
    // Screen point (pixels of the 720 x 1280 canvas) of the one instance of a primitive.
    Vec2 onScreen(Primitive p) {
        const MeshBatch& b = frame.batches[static_cast<size_t>(p)];
        EXPECT_EQ(b.instances.size(), 1u);
        if (b.instances.empty()) return {};
        const float* m = b.instances[0].model.m;
        Vec4 clip = frame.viewProjection * Vec4{m[12], m[13], m[14], 1};
        return {(clip.x / clip.w + 1) * 360, (clip.y / clip.w + 1) * 640};
    }
};

TEST(SmoothMotion, SteadyDrivingMovesAsFarOnScreenEveryFrameAtAnyFrameRate) {
    for (float fps : {60.0f, 90.0f, 30.0f, 144.0f, 50.0f}) {
        SCOPED_TRACE(fps);
        Drive d;
        d.body->setVelocity({0, 0, 3});
        d.frames(7, 1 / fps);
        std::vector<float> steps;
        d.builder.build(d.scene, d.frame);
        Vec2 post = d.onScreen(Primitive::Cylinder), trailer = d.onScreen(Primitive::Sphere);
        const int frames = static_cast<int>(fps / 4);
        for (int i = 0; i < frames; ++i) {
            d.frames(1, 1 / fps);
            d.builder.build(d.scene, d.frame);
            Vec2 now = d.onScreen(Primitive::Cylinder);
            steps.push_back(now.y - post.y);
            post = now;
            // The camera goes with the vehicle as drawn: the trailer stands still on screen.
            Vec2 t = d.onScreen(Primitive::Sphere);
            EXPECT_NEAR(t.x, trailer.x, 0.01f);
            EXPECT_NEAR(t.y, trailer.y, 0.01f);
        }
        auto [least, most] = std::minmax_element(steps.begin(), steps.end());
        // The field comes towards the camera: down the screen, never standing still.
        EXPECT_LT(*most, 0) << "a frame without motion";
        EXPECT_LT(*most - *least, 0.1f * -*most) << "steps from " << *least << " to " << *most << " px";
        std::printf("%5.0f frames a second: the field moves %.4f to %.4f px a frame\n", fps, -*most, -*least);
    }
}

TEST(SmoothMotion, ThePictureNeverMovesTheSimulation) {
    Drive drawn, undrawn;
    for (Drive* d : {&drawn, &undrawn}) d->body->setVelocity({0.4f, 0, 3});
    for (int i = 0; i < 50; ++i) {
        drawn.frames(1, 1.0f / 90);
        undrawn.frames(1, 1.0f / 90);
        drawn.builder.build(drawn.scene, drawn.frame);
        ASSERT_EQ(drawn.vehicle.position(), undrawn.vehicle.position()) << "frame " << i;
        ASSERT_EQ(drawn.cam.position(), undrawn.cam.position()) << "frame " << i;
    }
    // Drawn a little behind the last step, never ahead of it.
    const MeshBatch& b = drawn.frame.batches[static_cast<size_t>(Primitive::Sphere)];
    ASSERT_EQ(b.instances.size(), 1u);
    float shownZ = b.instances[0].model.m[14];
    EXPECT_LE(shownZ, drawn.trailer.position().z);
    EXPECT_GE(shownZ, drawn.trailer.position().z - 3 * 0.02f - 1e-4f);
}

TEST(SmoothMotion, AJumpByCodeShowsAtOnce) {
    Drive d;
    d.body->setVelocity({0, 0, 3});
    d.frames(10, 1.0f / 90);
    d.vehicle.setPosition({20, 0, 5});
    d.cam.setPosition(d.vehicle.position() + d.cam.getComponent<CameraFollow>()->followOffset());
    d.builder.build(d.scene, d.frame);
    const MeshBatch& b = d.frame.batches[static_cast<size_t>(Primitive::Sphere)];
    ASSERT_EQ(b.instances.size(), 1u);
    EXPECT_FLOAT_EQ(b.instances[0].model.m[12], d.trailer.position().x);
    EXPECT_FLOAT_EQ(b.instances[0].model.m[14], d.trailer.position().z);
}

}  // namespace
}  // namespace hr
