// What a frame would draw, without a device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleField.h"
#include "SceneFixture.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WidgetPainter.h"
#include "platform/scene/Camera.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {
namespace {

// Gives each test a scene with a camera at z = -10 looking along +z, so something at the origin is
// 10 ahead and in view. Meshes are added through mesh(), and build() turns the scene into plain
// frame data to look at.
class FrameBuilderTest : public ::testing::Test {
protected:
    FrameBuilderTest() {
        SceneObject& cam = f.scene->create("Camera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>();
    }
    MeshRenderer& mesh(Primitive p, Vec3 at = {}, SceneObject* parent = nullptr) {
        SceneObject& o = f.scene->create("Mesh", parent);
        o.setLocalPosition(at);
        MeshRenderer& m = o.addComponent<MeshRenderer>();
        m.mesh = p;
        return m;
    }
    // The same builder and frame serve each build, so a later call overwrites what an earlier one
    // returned. References into the batches should not be used across a second build.
    const FrameData& build() {
        builder.build(f.scene, frame);
        return frame;
    }
    // A primitive's own value is its slot, which for planes and cylinders is the fine form. The
    // coarser forms have slots without a primitive and are read from frame.batches directly.
    const MeshBatch& batch(Primitive p) const { return frame.batches[static_cast<size_t>(p)]; }
    // The matrix is stored column by column, so elements 12 to 14 hold the translation.
    static Vec3 translation(const InstanceData& i) { return {i.model.m[12], i.model.m[13], i.model.m[14]}; }

    test::SceneFixture f;
    FrameBuilder builder;
    FrameData frame;
};

TEST_F(FrameBuilderTest, GroupsInstancesByPrimitive) {
    for (int i = 0; i < 5; ++i) mesh(Primitive::Box);
    // Still drawn by the camera, so it adds to the six instances, but it is counted apart from the
    // five that also cast a shadow.
    mesh(Primitive::Box).castShadows = false;
    mesh(Primitive::Roof);
    mesh(Primitive::Capsule);
    build();
    EXPECT_EQ(batch(Primitive::Box).instances.size(), 6u);
    EXPECT_EQ(batch(Primitive::Box).seenNonCasters, 1u);
    EXPECT_EQ(batch(Primitive::Box).seenCasters, 5u);
    EXPECT_EQ(batch(Primitive::Roof).instances.size(), 1u);
    EXPECT_EQ(batch(Primitive::Capsule).instances.size(), 1u);
    EXPECT_EQ(batch(Primitive::Sphere).instances.size(), 0u);
    EXPECT_EQ(frame.instances(), 8u);
}

// A plane's grid follows its size on the ground, the object's scale included.
TEST_F(FrameBuilderTest, PlanesTakeAGridForTheirSize) {
    struct Case {
        Vec3 size, scale;
        size_t slot;
    };
    const size_t fine = static_cast<size_t>(Primitive::Plane);
    // What counts is size times scale: 1 x 1 scaled by 8 and 2 is 8 x 2 and coarse, 2 x 2 scaled
    // by 5 is 10 x 10 and medium. The last, 80 x 20, is fine although it covers less ground than
    // the medium 44 x 62, so area is not the measure.
    for (const Case& c : {Case{{3, 1, 3}, {1, 1, 1}, kCoarsePlaneSlot}, Case{{1, 1, 1}, {8, 1, 2}, kCoarsePlaneSlot},
                          Case{{2, 1, 2}, {5, 1, 5}, kMediumPlaneSlot}, Case{{44, 1, 62}, {1, 1, 1}, kMediumPlaneSlot},
                          Case{{160, 1, 180}, {1, 1, 1}, fine}, Case{{20, 1, 20}, {4, 1, 1}, fine}}) {
        MeshRenderer& plane = mesh(Primitive::Plane, {0, -2, 5});
        plane.size = c.size;
        plane.sceneObject().setLocalScale(c.scale);
        build();
        for (size_t slot : {fine, kMediumPlaneSlot, kCoarsePlaneSlot})
            EXPECT_EQ(frame.batches[slot].instances.size(), slot == c.slot ? 1u : 0u)
                << "size " << c.size.x << " x " << c.size.z << ", scale " << c.scale.x << " x " << c.scale.z;
        // Taken out of the scene so that the next plane is the only one counted.
        plane.sceneObject().setActive(false);
    }
}

// A cylinder takes the coarse form by the width of its round side on screen, whatever its
// height or turn, in the camera's pass and the shadow map's alike.
TEST_F(FrameBuilderTest, CylindersSmallOnScreenTakeTheCoarseForm) {
    struct Case {
        const char* what;
        Vec3 at, size, turn;
        bool coarse;
    };
    const size_t fine = static_cast<size_t>(Primitive::Cylinder);
    // Near is 10 from the camera and far is 40. Width over distance is 0.03 for the near coin and
    // 0.075 for the far disc, both fine, against 0.0075 for the far coin and 0.01 for the post,
    // both coarse. The post's height of 6 and the turns onto an edge must not change that.
    for (const Case& c : {Case{"a coin near", {0, 0, 0}, {0.3f, 0.08f, 0.3f}, {}, false},
                          Case{"a coin far", {0, 0, 30}, {0.3f, 0.08f, 0.3f}, {}, true},
                          Case{"a coin far, on its edge", {0, 0, 30}, {0.3f, 0.08f, 0.3f}, {90, 0, 0}, true},
                          Case{"a thin tall post near", {0, 0, 0}, {0.1f, 6, 0.1f}, {}, true},
                          Case{"a wide disc far", {0, 0, 30}, {3, 0.1f, 3}, {}, false},
                          Case{"a wide disc far, on its edge", {0, 0, 30}, {3, 0.1f, 3}, {0, 0, 90}, false}}) {
        MeshRenderer& m = mesh(Primitive::Cylinder, c.at);
        m.size = c.size;
        m.sceneObject().setLocalRotation(Quat::euler(c.turn));
        build();
        for (size_t slot : {fine, kCoarseCylinderSlot}) {
            // Comparing the two truths gives 1 for the one slot the case should use and 0 for the
            // other, so a cylinder put in both forms fails as well as one put in the wrong form.
            size_t expected = (slot == kCoarseCylinderSlot) == c.coarse ? 1u : 0u;
            EXPECT_EQ(frame.batches[slot].seen(), expected) << c.what;
            EXPECT_EQ(frame.batches[slot].casters(), expected) << c.what;
        }
        m.sceneObject().setActive(false);
    }
}

// The camera draws what its view touches; the sun's map also takes what is out of view but
// throws its shadow into it.
TEST_F(FrameBuilderTest, CullsToTheViewAndToShadowsFallingIntoIt) {
    f.scene->find("Camera")->setPosition({0, 5, -10});
    // Looks forward and down, half a unit down for each unit ahead, so that ground ahead is in
    // view and a shadow has somewhere to fall.
    f.scene->find("Camera")->setRotation(lookRotation({0, -0.5f, 1}));
    Light& sun = f.scene->create("Sun").addComponent<Light>();
    sun.direction = {1, -1, 0};                               // towards +x, at 45 degrees
    mesh(Primitive::Box, {0, 0.5f, 0});                       // in view
    mesh(Primitive::Box, {0, 0.5f, -30});                     // behind the camera
    MeshRenderer& tower = mesh(Primitive::Box, {-18, 8, 4});  // off to the left, tall
    // Centred at y = 8 and 16 high, it stands from 0 to 16. With the light falling at 45 degrees
    // its shadow runs 16 towards +x, from -18 to about -2, into the view. The small box at -40 is
    // 1 high and its shadow ends near -39.
    tower.size = {1, 16, 1};
    mesh(Primitive::Box, {-40, 0.5f, 4});  // far left, small: no shadow reaches
    MeshRenderer& ghost = mesh(Primitive::Box, {0, 0.5f, -30});
    ghost.castShadows = false;  // behind the camera and casting nothing
    build();
    const MeshBatch& b = batch(Primitive::Box);
    EXPECT_EQ(b.seen(), 1u);
    ASSERT_EQ(b.casters(), 2u) << "the one in view and the tower whose shadow falls into view";
    // Casters in view come before those out of view, so the entry after the first caster is the
    // tower.
    EXPECT_NEAR(translation(b.instances[b.firstCaster() + 1]).x, -18, 1e-4f);
    // The total counts what the camera draws; the tower, there for the shadow map alone, is not in
    // it.
    EXPECT_EQ(frame.instances(), 1u);
}

// What is scaled down to a line or a point draws nothing and is left out of both passes; a
// mesh flattened to a sheet still covers pixels.
TEST_F(FrameBuilderTest, LeavesOutWhatIsScaledToNothing) {
    struct Case {
        Vec3 scale;
        size_t drawn;
    };
    // Two axes at zero leave a line and three a point, so nothing is drawn. One axis at zero
    // leaves a disc, which is. The 0.01 case shows that being small is no reason to be left out.
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0, 1, 0}, 0}, Case{{2, 0, 0}, 0}, Case{{1, 0, 1}, 1},
                          Case{{0.01f, 0.01f, 0.01f}, 1}}) {
        MeshRenderer& coin = mesh(Primitive::Cylinder);
        coin.sceneObject().setLocalScale(c.scale);
        build();
        const MeshBatch& fine = batch(Primitive::Cylinder);
        const MeshBatch& coarse = frame.batches[kCoarseCylinderSlot];
        // The two forms are added together because the scale also decides which of them a cylinder
        // takes, and here just its presence matters.
        EXPECT_EQ(fine.seen() + coarse.seen(), c.drawn) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        EXPECT_EQ(fine.casters() + coarse.casters(), c.drawn);
        coin.sceneObject().setActive(false);
    }
}

TEST_F(FrameBuilderTest, LeavesOutWhatIsInactiveDisabledOrGone) {
    MeshRenderer& a = mesh(Primitive::Box);
    MeshRenderer& b = mesh(Primitive::Box);
    SceneObject& parent = f.scene->create("Parent");
    mesh(Primitive::Box, {}, &parent);
    mesh(Primitive::Box);
    EXPECT_EQ(build().instances(), 4u);
    a.setEnabled(false);
    // The child mesh has not been touched itself; it must go because its parent is inactive.
    parent.setActive(false);
    f.scene->destroy(b.sceneObject());
    // The destroyed object is gone once a frame has run. Of the four meshes, the disabled one, the
    // parent's child and this one are now out, leaving 1.
    f.frames(1);
    EXPECT_EQ(build().instances(), 1u);
    a.setEnabled(true);
    parent.setActive(true);
    // Enabling and activating bring two back, making 3; the destroyed mesh does not return.
    EXPECT_EQ(build().instances(), 3u);
}

TEST_F(FrameBuilderTest, FollowsObjectsThatMoveAndTheirParents) {
    SceneObject& trailer = f.scene->create("Trailer");
    // Its place comes from three parts: the trailer's transform, the local height of 1 and the
    // mesh offset of 0.5, which add up to 1.5 while the trailer is at the origin.
    MeshRenderer& load = mesh(Primitive::Box, {0, 1, 0}, &trailer);
    load.offset = {0, 0.5f, 0};
    build();
    Vec3 t = translation(batch(Primitive::Box).instances[0]);
    EXPECT_NEAR(distance(t, {0, 1.5f, 0}), 0, 1e-5f);
    trailer.setPosition({2, 0, 0});
    // A quarter turn about y takes +z to +x, so the offset of 1 along z becomes 1 along x. With
    // the trailer at x = 2 and the load 1 up, the mesh lands at (3, 1, 0).
    trailer.setEulerAngles({0, 90, 0});  // the offset turns with the object
    load.offset = {0, 0, 1};
    build();
    t = translation(batch(Primitive::Box).instances[0]);
    EXPECT_NEAR(distance(t, {3, 1, 0}), 0, 1e-5f);
}

TEST_F(FrameBuilderTest, InstancesCarryTheCurrentMaterialsForEachPart) {
    MeshRenderer& patch = mesh(Primitive::Cylinder);
    patch.materials = {{0, 1, 0, 1}};
    build();
    const InstanceData& green = batch(Primitive::Cylinder).instances[0];
    EXPECT_EQ(green.color0, (Color{0, 1, 0, 1}));
    EXPECT_EQ(green.color1, (Color{0, 1, 0, 1})) << "one material colours every part";
    // Changed between two builds with no other step, so the builder has to read the materials
    // afresh each time. With two of them, the second colours the second part instead of the first
    // filling both.
    patch.materials = {{0.3f, 0.3f, 0.3f, 1}, {1, 0, 0, 1}};
    build();
    const InstanceData& burned = batch(Primitive::Cylinder).instances[0];
    EXPECT_EQ(burned.color0, (Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_EQ(burned.color1, (Color{1, 0, 0, 1}));
}

TEST_F(FrameBuilderTest, NoCameraDrawsOnlyTheScreens) {
    f.scene->destroy(*f.scene->find("Camera"));
    f.frames(1);
    // A mesh that would be drawn if there were a camera, so the zero count below is owed to the
    // missing camera and not to an empty scene.
    mesh(Primitive::Box);
    SceneObject& w = f.scene->create("Panel");
    w.addComponent<Widget>();
    w.addComponent<Image>();
    build();
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_EQ(frame.instances(), 0u);
    // One image is a quad of two triangles, hence six vertices. Screens do not depend on a camera.
    EXPECT_EQ(frame.screen.size(), 6u);
}

TEST_F(FrameBuilderTest, ScreensPaintParentsBeforeChildrenInHierarchyOrder) {
    auto image = [&](const char* name, Color c, SceneObject* parent) -> SceneObject& {
        SceneObject& o = f.scene->create(name, parent);
        o.addComponent<Widget>();
        o.addComponent<Image>().color = c;
        return o;
    };
    SceneObject& a = image("A", {1, 0, 0, 1}, nullptr);
    image("B", {0, 0, 1, 1}, nullptr);
    image("A child", {0, 1, 0, 1}, &a);  // made last, drawn right after its parent
    build();
    ASSERT_EQ(frame.screen.size(), 18u);
    // With six vertices to an image, entries 0, 6 and 12 are the first vertices of the first,
    // second and third image painted. Later ones cover earlier ones, so a child lies over its
    // parent but under the parent's next sibling.
    EXPECT_EQ(frame.screen[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.screen[6].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(frame.screen[12].color, (Color{0, 0, 1, 1}));
}

TEST_F(FrameBuilderTest, AnUnknownSpriteIsReportedOnceAndDrawnPlain) {
    std::vector<std::string> lines;
    f.engine.services().log.addListener([&](std::string_view l) { lines.emplace_back(l); });
    SceneObject& o = f.scene->create("Lock icon");
    o.addComponent<Widget>();
    o.addComponent<Image>().sprite = "padlock";
    build();
    // The second build meets the same unknown sprite again; still finding a single line shows that
    // the report is not repeated each frame.
    build();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Lock icon\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"padlock\""), std::string::npos) << lines[0];
    ASSERT_EQ(frame.screen.size(), 6u);
    // The first parameter of a vertex carries the kind of quad as a float. The image keeps its six
    // vertices and falls back to a plain fill rather than vanishing.
    EXPECT_EQ(frame.screen[0].params[0], static_cast<float>(QuadKind::Solid));
    EXPECT_TRUE(isKnownSprite("rounded"));
    EXPECT_FALSE(isKnownSprite("padlock"));
}

TEST_F(FrameBuilderTest, ShadowMapCoversWhatTheCameraSeesNearby) {
    SampleField field = buildSampleField(*f.scene, {.effects = false, .screen = false});
    // With the fixture's camera gone, the frame is left to the camera the sample field brings.
    f.scene->destroy(*f.scene->find("Camera"));
    f.frames(1);
    build();
    // The tractor and the ground in front of it land inside the sun's map.
    for (Vec3 p : {field.tractor->position(), Vec3{0, 0, 10}, Vec3{-10, 0, 20}}) {
        // After projection the map spans -1 to 1 on each axis, so a point is inside when the
        // largest of its three absolute values is below 1. This covers depth as well as the two
        // sides.
        Vec3 s = frame.lightViewProjection.projectPoint(p);
        EXPECT_LT(std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}), 1) << p.x << "," << p.y << "," << p.z;
    }
}

}  // namespace
}  // namespace hr
