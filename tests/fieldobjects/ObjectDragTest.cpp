// Dragging an object by pointer over the camera's view: it follows the finger at its own
// depth and, let go, lies on the last same-tag object it came over or goes back to its start.
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "fieldobjects/ObjectDrag.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/CameraMath.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

constexpr Vec3 kHome{0, 0, 10};

// The camera at the origin looks along +z; the crate stands 10 ahead, slots beside it at the
// same depth, so a sideways drag slides it along x.
struct DragFixture : test::SceneFixture {
    Camera* camera;
    SceneObject* crate;
    ObjectDrag* drag;

    explicit DragFixture(const std::string& crateTag = "Red") {
        SceneObject& cam = scene->create("Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        crate = &scene->create("Crate");
        crate->setTag(crateTag);
        crate->setPosition(kHome);
        crate->addComponent<BoxCollider>().setSize({1, 1, 1});
        // Kinematic, so gravity does not pull the crate down while a test steps frames.
        crate->addComponent<RigidBody>().setKinematic(true);
        drag = &crate->addComponent<ObjectDrag>();
        scene->system<PointerSystem>();
    }
    // A slot is a trigger 0.8 wide, and the crate is 1 wide, so along x they overlap while their
    // centres are less than 0.5 + 0.4 = 0.9 apart. The distances in the cases below rest on this.
    SceneObject& slot(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& s = scene->create(name);
        s.setTag(tag);
        s.setPosition(at);
        auto& box = s.addComponent<BoxCollider>();
        box.setSize({0.8f, 0.8f, 0.8f});
        box.setTrigger(true);
        return s;
    }
    // Lets the tests name finger positions as points in the world.
    Vec2 screenOf(Vec3 world) const { return worldToScreen(*camera, world); }
    void press(Vec3 world) {
        engine.input().setPointer(true, screenOf(world));
        frames(3);  // long enough for physics steps to see where the crate is
    }
    // Same input as a press: with the pointer already down, a new position is a drag.
    void dragTo(Vec3 world) { press(world); }
    void release() {
        // Lifts the finger where it last was, so letting go does not also move the crate.
        engine.input().setPointer(false, engine.input().pointerPosition());
        frames(3);
    }
};

TEST(ObjectDrag, WhereALetGoCrateEndsUp) {
    const Vec3 a{3, 0, 10}, b{3.5f, 0, 10};
    struct Case {
        const char* name;
        const char* crateTag;
        // Ends with the finger still down; the loop below checks the hold, lets go and compares
        // the crate's place.
        std::function<void(DragFixture&)> play;
        Vec3 expected;
    };
    const Case cases[] = {
        {"over nothing: home", "Red",
         [](DragFixture& f) {
             f.press(kHome);
             f.dragTo({-3, 0, 10});
         },
         kHome},
        {"on a slot of its tag", "Red",
         [&](DragFixture& f) {
             f.slot("A", "Red", a);
             f.press(kHome);
             f.dragTo(a);
         },
         a},
        {"on a slot of another tag: home", "Red",
         [&](DragFixture& f) {
             f.slot("A", "Blue", a);
             f.press(kHome);
             f.dragTo(a);
         },
         kHome},
        {"default tags match each other", "Untagged",
         [&](DragFixture& f) {
             f.slot("A", "Untagged", a);
             f.press(kHome);
             f.dragTo(a);
         },
         a},
        {"over two slots: the one entered last", "Red",
         [&](DragFixture& f) {
             f.slot("A", "Red", a);
             f.slot("B", "Red", b);
             f.press(kHome);
             // With A at 3 and B at 3.5, x = 2.4 is 0.6 from A and 1.1 from B.
             f.dragTo({2.4f, 0, 10});   // over A only
             // 0.25 from either centre, so B is entered while A is still overlapped.
             f.dragTo({3.25f, 0, 10});  // over both
         },
         b},
        {"leaving one of two clears the match: home", "Red",
         [&](DragFixture& f) {
             f.slot("A", "Red", a);
             f.slot("B", "Red", b);
             f.press(kHome);
             f.dragTo({2.4f, 0, 10});
             f.dragTo({3.25f, 0, 10});
             // 1.0 from A, past the 0.9 limit, and 0.5 from B. Leaving A drops the match even
             // though B was the one entered last.
             f.dragTo({4.0f, 0, 10});  // off A, still over B
         },
         kHome},
        {"placed, then picked up and dropped on nothing: the start, not the slot", "Red",
         [&](DragFixture& f) {
             f.slot("A", "Red", a);
             f.press(kHome);
             f.dragTo(a);
             f.release();
             // The crate now lies at a, so the second press has to land there to pick it up.
             f.press(a);
             f.dragTo({-3, 0, 10});
         },
         kHome},
        {"the slot's place when it was entered, not when let go", "Red",
         [&](DragFixture& f) {
             SceneObject& slot = f.slot("A", "Red", a);
             f.press(kHome);
             f.dragTo(a);
             // The slot's centre moves to 3.2, 0.2 from the crate, so the overlap is never broken
             // and the place noted when it was entered stays 3.
             slot.setPosition(a + Vec3{0.2f, 0, 0});  // still under the crate
             f.frames(3);
         },
         a},
    };
    for (const Case& c : cases) {
        DragFixture f(c.crateTag);
        c.play(f);
        EXPECT_TRUE(f.drag->itsdragging) << c.name;
        f.release();
        EXPECT_FALSE(f.drag->itsdragging) << c.name;
        Vec3 at = f.crate->position();
        EXPECT_NEAR((at - c.expected).length(), 0, 1e-4f) << c.name << ": at " << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST(ObjectDrag, ThePointGrabbedStaysUnderTheFinger) {
    DragFixture f;
    const Vec3 grab = kHome + Vec3{0.3f, 0.2f, -0.5f};  // near the front face, off centre
    f.press(grab);
    const Vec2 start = f.screenOf(f.crate->position());
    const Vec2 finger0 = f.engine.input().pointerPosition();
    f.engine.input().setPointer(true, finger0 + Vec2{-150, 90});
    f.frames(2);
    // The grabbed point is at depth 9.5 and the crate's centre at 10. Moving the finger by (-150,
    // 90) must move the centre's projection by the same pixels, so the offset between them has to
    // be kept at the centre's depth.
    const Vec2 moved = f.screenOf(f.crate->position()) - start;
    EXPECT_NEAR(moved.x, -150, 0.05f);
    EXPECT_NEAR(moved.y, 90, 0.05f);
    EXPECT_NEAR(worldToScreenPoint(*f.camera, f.crate->position()).z, 10, 1e-3f) << "at its own depth";
}

TEST(ObjectDrag, TheDepthIsTakenAgainAtEveryDrag) {
    DragFixture f;
    f.press(kHome);
    // The depth goes from 10 to 14 with the finger still; x and y stay 0, so the crate remains
    // under it.
    f.crate->setPosition({0, 0, 14});  // pushed back while held
    f.frames(2);
    EXPECT_NEAR(worldToScreenPoint(*f.camera, f.crate->position()).z, 14, 1e-3f)
        << "a depth kept from the press would pull it back to 10";
}

}  // namespace
}  // namespace hr
