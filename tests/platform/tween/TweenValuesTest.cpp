/*
 * Runs tweens on a scene and compares the values they write with the values asked for. A test
 * makes tweens through the engine's TweenRegistry, steps the fixture frame by frame, then reads
 * the object, camera or widget back and asks running() whether finished tweens are gone. A frame
 * is 1/60 s, so frame counts stand for times: 30 frames are 0.5 s. The first test drives a table
 * of tween kinds over a Rig; the others build a bare scene for one timing or ordering rule each.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "SceneFixture.h"
#include "platform/scene/Camera.h"
#include "platform/widgets/Widget.h"

namespace hr {
namespace {

using test::SceneFixture;
using Reading = std::array<float, 4>;

// The overloads bring each value type to one shape of four floats, with zeros in unused places, so
// a single comparison loop serves vectors, quaternions and plain numbers.
Reading read(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Reading read(Quat q) { return {q.x, q.y, q.z, q.w}; }
Reading read(Vec2 v) { return {v.x, v.y, 0, 0}; }
Reading read(float v) { return {v, 0, 0, 0}; }

// An object under a moved, turned and scaled parent, so world and local values differ, with
// a camera and a widget on it. The start and end values are ones for which start + (end -
// start) * 1 rounds off the end, so only writing the end itself comes out exact.
struct Rig : SceneFixture {
    // Members are initialised in the order they are declared, after the SceneFixture base: obj
    // needs parent, and camera and widget need obj. Reordering these lines would use a reference
    // before it is bound.
    SceneObject& parent = scene->create("parent");
    SceneObject& obj = scene->create("obj", &parent);
    Camera& camera = obj.addComponent<Camera>();
    Widget& widget = obj.addComponent<Widget>();
    TweenRegistry& tweens = engine.tweens();
    Rig() {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
        obj.setLocalPosition({4.3f, -1.9f, 2.3f});
        obj.setLocalScale({1.1f, 1.3f, 5.3f});
        obj.setLocalEulerAngles({10, 20, 30});
        camera.fieldOfView = 60.2f;
        widget.anchoredPosition = {35.3f, -20.1f};
    }
};

struct EndCase {
    const char* name;
    std::function<void(Rig&)> start;  // starts a tween of 0.5 s
    // Called twice per row, a frame before the end and just after it.
    std::function<Reading(Rig&)> read;
    std::function<Reading(Rig&)> expected;  // asked before the tween starts
    // 0: written exactly. World values under a parent go through its transform each frame,
    // so they come out within float rounding of the parent's placement.
    float tolerance = 0;
};

TEST(TweenValues, EveryKindEndsExactlyOnItsEndValueAndNotBefore) {
    const EndCase cases[] = {
        {"move world",
         [](Rig& r) {
             r.tweens.move(r.obj, {4, 5, 6}, 0.5f);
         },
         [](Rig& r) { return read(r.obj.position()); },
         [](Rig&) {
             return read(Vec3{4, 5, 6});
         },
         1e-4f},
        {"move local",
         [](Rig& r) {
             r.tweens.move(r.obj, {0.1f, 0.7f, 0.35f}, 0.5f, Space::Local);
         },
         [](Rig& r) { return read(r.obj.localPosition()); },
         [](Rig&) {
             return read(Vec3{0.1f, 0.7f, 0.35f});
         }},
        {"move x world", [](Rig& r) { r.tweens.moveX(r.obj, 7, 0.5f); }, [](Rig& r) { return read(r.obj.position()); },
         [](Rig& r) {
             // Only x is tweened, so world y and z must end where they stood; they are sampled
             // here, before the tween has run.
             Vec3 p = r.obj.position();
             return read(Vec3{7, p.y, p.z});
         },
         1e-4f},
        {"move y local", [](Rig& r) { r.tweens.moveY(r.obj, 0.3f, 0.5f, Space::Local); },
         [](Rig& r) { return read(r.obj.localPosition()); },
         [](Rig&) {
             // x and z are the Rig's starting local values; an axis tween has to leave them alone.
             return read(Vec3{4.3f, 0.3f, 2.3f});
         }},
        {"move z local", [](Rig& r) { r.tweens.moveAxis(r.obj, Axis::Z, 0.45f, 0.5f, Space::Local); },
         [](Rig& r) { return read(r.obj.localPosition()); },
         [](Rig&) {
             return read(Vec3{4.3f, -1.9f, 0.45f});
         }},
        {"rotate local",
         [](Rig& r) {
             r.tweens.rotateLocal(r.obj, {-30, 200, 45}, 0.5f);
         },
         [](Rig& r) { return read(r.obj.localRotation()); },
         [](Rig&) {
             // The end is the normalised quaternion of the Euler angles, compared component by
             // component, so the opposite-signed quaternion for the same rotation would fail.
             return read(Quat::euler({-30, 200, 45}).normalized());
         }},
        {"scale",
         [](Rig& r) {
             r.tweens.scale(r.obj, {0.1f, 0.35f, 0.45f}, 0.5f);
         },
         [](Rig& r) { return read(r.obj.localScale()); },
         [](Rig&) {
             return read(Vec3{0.1f, 0.35f, 0.45f});
         }},
        {"field of view", [](Rig& r) { r.tweens.fieldOfView(r.camera, 9.7f, 0.5f); },
         [](Rig& r) { return read(r.camera.fieldOfView); }, [](Rig&) { return read(9.7f); }},
        {"anchored position",
         [](Rig& r) {
             r.tweens.anchoredPosition(r.widget, {2.9f, 40.7f}, 0.5f);
         },
         [](Rig& r) { return read(r.widget.anchoredPosition); },
         [](Rig&) {
             return read(Vec2{2.9f, 40.7f});
         }},
        {"jump",
         [](Rig& r) {
             r.tweens.jump(r.obj, {0.1f, 0.7f, 0.35f}, 3, 2, 0.5f);
         },
         [](Rig& r) { return read(r.obj.localPosition()); },
         [](Rig&) {
             return read(Vec3{0.1f, 0.7f, 0.35f});
         }},
        {"shake position", [](Rig& r) { r.tweens.shakePosition(r.obj, 0.5f, 1, 10, 90, false); },
         [](Rig& r) { return read(r.obj.localPosition()); }, [](Rig& r) { return read(r.obj.localPosition()); }},
        {"shake rotation", [](Rig& r) { r.tweens.shakeRotation(r.obj, 0.5f, 20, 10, 90, false); },
         [](Rig& r) { return read(r.obj.localRotation()); }, [](Rig& r) { return read(r.obj.localRotation()); }, 1e-6f},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // For the two shakes this is the pose before the shake, as they must bring the object back
        // to where it was.
        Reading want = c.expected(r);
        c.start(r);
        ASSERT_EQ(r.tweens.running(), 1u);
        // 0.5 s is 30 frames. After 29 the tween must still be running; two more make 31, one past
        // the end, so float rounding in the summed frame times can't leave it unfinished.
        r.frames(29);
        EXPECT_NE(c.read(r), want) << "still on its way a frame before the end";
        EXPECT_EQ(r.tweens.running(), 1u);
        r.frames(2);
        Reading got = c.read(r);
        for (int i = 0; i < 4; ++i) {
            if (c.tolerance == 0) {
                EXPECT_EQ(got[i], want[i]) << "component " << i;
            } else {
                EXPECT_NEAR(got[i], want[i], c.tolerance) << "component " << i;
            }
        }
        EXPECT_EQ(r.tweens.running(), 0u);
    }
}

TEST(TweenValues, EaseOutRisesSteadilySlowingIntoTheEnd) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    f.engine.tweens().move(o, {10, 0, 0}, 1.0f, Space::Local);
    // Seeded with the start, so xs[i] is x after i frames: xs[30] is half time, xs[59] is one
    // frame short of the end and xs[61] is the last.
    std::vector<float> xs{0};
    for (int i = 0; i < 61; ++i) {
        f.frames(1);
        xs.push_back(o.localPosition().x);
    }
    for (size_t i = 1; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        // Once a sample has reached 10 the value stays there, so a strict rise is asked for only
        // before that.
        if (xs[i - 1] < 10) {
            EXPECT_GT(xs[i], xs[i - 1]);
        }
        EXPECT_LE(xs[i], 10.0f);
        if (i >= 2 && xs[i] < 10) {
            EXPECT_LE(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2] + 1e-5f) << "an ease-out never speeds up";
        }
    }
    EXPECT_GT(xs[30], 6.0f) << "most of the way is covered in the first half";
    EXPECT_LT(xs[59], 10.0f);
    EXPECT_EQ(xs.back(), 10.0f);
}

TEST(TweenValues, StartValueIsTakenWhenTheTweenIsMade) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    Camera& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;
    f.engine.tweens().move(o, {10, 0, 0}, 1.0f, Space::Local);
    f.engine.tweens().fieldOfView(cam, 30, 1.0f);
    // Moving the object and changing the camera after the tweens exist must not change where these
    // start: after one frame x is near 0, not near 100, and the field of view is just under 60,
    // not 90.
    o.setLocalPosition({100, 0, 0});
    cam.fieldOfView = 90;
    f.frames(1);
    EXPECT_GT(o.localPosition().x, 0.0f);
    EXPECT_LT(o.localPosition().x, 1.0f);
    EXPECT_LT(cam.fieldOfView, 60.0f);
    EXPECT_GT(cam.fieldOfView, 58.0f);
}

TEST(TweenValues, ZeroDurationWritesTheEndAtTheNextAdvance) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    f.engine.tweens().move(o, {1, 2, 3}, 0, Space::Local);
    // A negative duration behaves like zero. Neither tween writes when it is made; the values
    // appear with the next frame.
    f.engine.tweens().scale(o, {4, 4, 4}, -1);
    EXPECT_EQ(o.localPosition(), Vec3{});
    f.frames(1);
    EXPECT_EQ(o.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(o.localScale(), (Vec3{4, 4, 4}));
    EXPECT_EQ(f.engine.tweens().running(), 0u);
}

TEST(TweenValues, RotationTurnsAboutOneAxisAlongTheShorterArc) {
    SceneFixture f;
    SceneObject& o = f.scene->create("o");
    // 270 degrees about y is a quarter turn the other way; stepping the Euler angles
    // instead would sweep three quarters and tilt off the axis for mixed angles.
    f.engine.tweens().rotateLocal(o, {0, 270, 0}, 1.0f);
    float last = 0;
    for (int i = 0; i < 61; ++i) {
        f.frames(1);
        // A turn about y alone keeps the forward vector level, so a y part here would mean the
        // axis had tilted.
        Vec3 fwd = o.localRotation() * Vec3{0, 0, 1};
        EXPECT_NEAR(fwd.y, 0, 1e-5f);
        float angle = angleBetween(Quat::identity(), o.localRotation());
        EXPECT_LE(angle, 90.0f + 1e-3f);
        EXPECT_GE(angle, last - 1e-3f);
        EXPECT_LE(fwd.x, 1e-5f) << "turns towards -x";
        last = angle;
    }
    EXPECT_NEAR(last, 90.0f, 1e-3f);
}

TEST(TweenValues, OverlappingTweensBothRunAndTheLaterOneWritesLast) {
    SceneFixture f;
    TweenRegistry& tweens = f.engine.tweens();
    SceneObject& other = f.scene->create("other");
    SceneObject& o = f.scene->create("o");
    // The first tween ends early; dropping it must not reorder the two that follow.
    tweens.scale(other, {2, 2, 2}, 0.1f);
    tweens.moveY(o, 5, 1.0f, Space::Local);
    tweens.moveX(o, 10, 1.0f, Space::Local);
    tweens.moveX(o, -10, 0.5f, Space::Local);
    // Both x tweens write each frame, and the one made later wins: at frame 15 its t is 15 / 60 /
    // 0.5 = 0.5, so x is -10 * easeOut(0.5).
    for (int i = 1; i <= 29; ++i) {
        f.frames(1);
        float t = i / 60.0f / 0.5f;
        EXPECT_NEAR(o.localPosition().x, -10 * easeOut(t), 1e-4f) << "frame " << i;
    }
    f.frames(2);
    // The first x tween kept running underneath: it takes over from where it is by now.
    EXPECT_NEAR(o.localPosition().x, 10 * easeOut(31 / 60.0f), 1e-4f);
    // 36 more frames make 67 in all, past the 60 that the 1 s tweens need.
    f.seconds(0.6);
    EXPECT_EQ(o.localPosition(), (Vec3{10, 5, 0}));
    EXPECT_EQ(other.localScale(), (Vec3{2, 2, 2}));
}

}  // namespace
}  // namespace hr
