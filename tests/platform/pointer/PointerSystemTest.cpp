/*
 * Drives the engine's pointer input frame by frame and checks which object's pointer hooks run. A
 * press picks the object through a ray from the camera, and that object then gets the drags and
 * the release wherever the pointer goes. The second half sets two cameras against each other and
 * compares the box a tap reaches with the camera FrameBuilder draws from, so that picking and
 * drawing agree. Input is set first and takes effect when a frame runs.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/FrameBuilder.h"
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

// The camera stays at the origin looking along +z and the box sits 10 ahead, so a pointer at the
// centre of the 720 x 1280 picture, (360, 640), hits it.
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
    // One call is one frame of input. Holding the pointer down over several calls therefore gives
    // one press followed by drags.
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
    EXPECT_EQ(f.box->calls, (std::vector<std::string>{"down", "drag", "drag", "up"}));
}

TEST(PointerOverColliders, MissesAndTakenPressesGiveNothing) {
    PointerFixture f;
    f.pointer(true, {20, 20});  // beside the box
    f.pointer(false, {20, 20});
    f.engine.input().setPointer(true, {360, 640});
    // Has to come between setPointer and the frame, while the press is still unread. The release
    // that follows must stay silent too, since no object was ever pressed.
    f.engine.input().consumePointer();  // a button took this press
    f.frames(1);
    f.pointer(false, {360, 640});
    EXPECT_TRUE(f.box->calls.empty());
}

TEST(PointerOverColliders, ADestroyedObjectIsLetGoQuietly) {
    PointerFixture f;
    f.pointer(true, {360, 640});
    f.scene->destroy(f.box->sceneObject());
    f.frames(1);
    // The box's component went with its object, so f.box must not be read from here on; the test
    // asks the system instead. The release after it has nothing left to reach.
    EXPECT_FALSE(f.scene->system<PointerSystem>().pressed());
    f.pointer(false, {360, 640});
}

// Two cameras, each with a box straight ahead; the one tagged "MainCamera" comes second.
struct TwoCameras : test::SceneFixture {
    // Must stay declared above side and main: members are initialised in order of declaration, and
    // camera(), which makes those two, appends to this list. Their own order matters as well,
    // since it makes the untagged camera the first.
    std::vector<std::pair<std::string, Touchable*>> boxes;
    Camera& side = camera("Side", {100, 0, 0}, "Untagged");
    Camera& main = camera("Main", {0, 0, 0}, "MainCamera");
    FrameBuilder builder;
    FrameData frame;

    TwoCameras() {
        scene->system<PointerSystem>();
        frames(1);
    }
    Camera& camera(const std::string& name, Vec3 at, const std::string& tag) {
        SceneObject& o = scene->create(name);
        o.setTag(tag);
        o.setPosition(at);
        SceneObject& box = scene->create(name + " box");
        // The cameras stand 100 apart on x, so the centre ray of one cannot meet the other's box.
        box.setPosition(at + Vec3{0, 0, 10});
        box.addComponent<BoxCollider>().setSize({2, 2, 2});
        boxes.emplace_back(name, &box.addComponent<Touchable>());
        return o.addComponent<Camera>();
    }
    std::string drawnFrom() {
        builder.build(scene, frame);
        return builder.camera() ? builder.camera()->sceneObject().name() : "none";
    }
    // Whose box a tap at the centre of the screen reaches.
    std::string tapped() {
        // Old calls are cleared so that the answer tells of this tap alone. Press and release each
        // need a frame of their own to be noticed.
        for (auto& [name, box] : boxes) box->calls.clear();
        engine.input().setPointer(true, {360, 640});
        frames(1);
        engine.input().setPointer(false, {360, 640});
        frames(1);
        for (auto& [name, box] : boxes)
            if (!box->calls.empty()) return name;
        return "none";
    }
};

// The steps build on one another in a single scene, so their order matters. The "MainCamera" tag
// gives no precedence: the first live camera wins.
TEST(PointerOverColliders, RaysComeFromTheCameraTheFrameIsDrawnFrom) {
    struct Step {
        const char* what;
        void (*change)(TwoCameras&);
        const char* camera;
    } steps[] = {
        {"both live: the first one", [](TwoCameras&) {}, "Side"},
        {"first one disabled", [](TwoCameras& f) { f.side.setEnabled(false); }, "Main"},
        {"enabled again", [](TwoCameras& f) { f.side.setEnabled(true); }, "Side"},
        {"its object inactive", [](TwoCameras& f) { f.side.sceneObject().setActive(false); }, "Main"},
        {"its object destroyed",
         [](TwoCameras& f) {
             // Made active again first, so that the switch to the other camera is owed to the
             // destruction and not to the inactivity left from the step before.
             f.side.sceneObject().setActive(true);
             f.scene->destroy(f.side.sceneObject());
             f.frames(1);
         },
         "Main"},
    };
    TwoCameras f;
    for (const Step& s : steps) {
        s.change(f);
        EXPECT_EQ(f.drawnFrom(), s.camera) << s.what;
        EXPECT_EQ(f.tapped(), s.camera) << s.what;
    }
}

}  // namespace
}  // namespace hr
