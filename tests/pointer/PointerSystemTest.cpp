/*
 * Drives PointerSystem with a simulated pointer over a box collider in front of the main camera
 * and checks which pointer hooks the object gets. The fixture builds the scene, each pointer call
 * sets the input and runs one frame, and Touchable logs the hooks in the order they arrive.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

struct Touchable : Behaviour {
    static constexpr std::string_view kTypeName = "Touchable";
    std::vector<std::string> calls;
    void pointerDown() override { calls.push_back("down"); }
    void pointerDrag() override { calls.push_back("drag"); }
    void pointerUp() override { calls.push_back("up"); }
};

// The box stands 10 units along z from the origin, where a press at the middle of the canvas finds
// it. The scene owns the Touchable; box only points to it.
struct PointerFixture : test::SceneFixture {
    Touchable* box;
    PointerFixture() {
        SceneObject& cam = scene->create("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        SceneObject& o = scene->create("Box");
        o.setPosition({0, 0, 10});
        o.addComponent<BoxCollider>().setSize({2, 2, 2});
        box = &o.addComponent<Touchable>();
        scene->system<PointerSystem>();
        frames(2);
    }
    void pointer(bool down, Vec2 at) {
        engine.input().setPointer(down, at);
        frames(1);
    }
};

TEST(PointerOverColliders, PressDragReleaseReachTheObjectUnderThePointer) {
    PointerFixture f;
    const Vec2 centre{360, 640};
    f.pointer(true, centre);
    f.pointer(true, {200, 300});  // dragging off the object still drags it
    f.pointer(true, {210, 300});
    f.pointer(false, {210, 300});
    // The first held frame gives down, each later one drag, even off the box, and the release up.
    EXPECT_EQ(f.box->calls, (std::vector<std::string>{"down", "drag", "drag", "up"}));
}

TEST(PointerOverColliders, MissesAndTakenPressesGiveNothing) {
    PointerFixture f;
    f.pointer(true, {20, 20});  // beside the box
    f.pointer(false, {20, 20});
    f.engine.input().setPointer(true, {360, 640});
    // Has to come before the frame runs, since the pointer system reads the input during that
    // frame.
    f.engine.input().consumePointer();  // a button took this press
    f.frames(1);
    f.pointer(false, {360, 640});
    EXPECT_TRUE(f.box->calls.empty());
}

TEST(PointerOverColliders, ADestroyedObjectIsLetGoQuietly) {
    PointerFixture f;
    f.pointer(true, {360, 640});
    // Destroyed while held: the system must drop its hold, and box is not read again because its
    // object is gone.
    f.scene->destroy(f.box->sceneObject());
    f.frames(1);
    EXPECT_FALSE(f.scene->system<PointerSystem>().pressed());
    f.pointer(false, {360, 640});
}

}  // namespace
}  // namespace hr
