// What a player would see, checked by sampling pixels of offscreen pictures.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "SampleField.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr::test {
namespace {

TEST_F(RenderTest, SampleFieldShowsSkyAboveAGreenField) {
    SampleField field = buildSampleField(*f.scene, {.effects = false, .screen = false});
    render();
    Color sky = field.camera->getComponent<Camera>()->background;
    Rgb top = at({360, 1275});
    EXPECT_NEAR(top.r, sky.r, 0.02f);
    EXPECT_NEAR(top.g, sky.g, 0.02f);
    EXPECT_NEAR(top.b, sky.b, 0.02f);
    // Most of the lower half is grass.
    int green = count({{0, 0}, {720, 600}}, isGreen);
    // Canvas y 0 to 600 covers rows 340 to 640, which is 300 rows of 360 pixels. The expression
    // gives the same 108,000, so more than 64,800 pixels must pass isGreen.
    EXPECT_GT(green, 0.6 * (kWidth * kHeight * 600 / 1280)) << "of the lower half, green pixels: " << green;
}

// A small magenta box must appear exactly where worldToScreen puts it, and nowhere else.
TEST_F(RenderTest, ObjectAppearsWhereWorldToScreenSaysForManyPlaces) {
    Camera& cam = addCamera({3, 9, -12}, {0, 0, 2});
    addSun();
    // The ground has to stay clear of isMagenta, since the count below takes in the whole picture.
    addMesh(Primitive::Plane, {0, 0, 0}, {100, 1, 100}, {0.4f, 0.7f, 0.3f, 1}).castShadows = false;
    // One box is moved through all the places instead of adding five, so a picture holds a single
    // magenta object.
    MeshRenderer& box = addMesh(Primitive::Box, {}, {0.8f, 0.8f, 0.8f}, {1, 0, 1, 1});
    for (Vec3 p : {Vec3{0, 0.4f, 0}, Vec3{-6, 0.4f, 4}, Vec3{5, 2, 8}, Vec3{1, 0.4f, -5}, Vec3{-2, 3, 15}}) {
        box.sceneObject().setPosition(p);
        render();
        Vec2 s = worldToScreen(cam, p);
        EXPECT_TRUE(isMagenta(at(s))) << "box at " << p.x << "," << p.y << "," << p.z << " not at screen " << s.x << ","
                                      << s.y;
        // Subtracting the count in a 220 by 220 canvas square around the expected point leaves the
        // magenta that lies outside it. A mirrored or shifted projection would show up here.
        // count() clips the square to the picture, so a box near the edge needs no special case.
        int elsewhere =
            count({{0, 0}, {720, 1280}}, isMagenta) - count({s - Vec2{110, 110}, s + Vec2{110, 110}}, isMagenta);
        EXPECT_EQ(elsewhere, 0) << "magenta away from the box at " << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(RenderTest, SwappingMaterialsRecoloursTheMesh) {
    Camera& cam = addCamera();
    addSun();
    MeshRenderer& patch = addMesh(Primitive::Box, {0, 0.5f, 0}, {2, 1, 2}, {0.3f, 0.8f, 0.2f, 1});
    // The box is 1 high and centred at y 0.5, so this point is the middle of its top face.
    Vec2 s = worldToScreen(cam, {0, 1, 0});
    render();
    EXPECT_TRUE(isGreen(at(s)));
    // The list is replaced after the mesh has been drawn once, so the second picture is right only
    // if drawing takes up the new materials.
    patch.materials = {{0.3f, 0.3f, 0.3f, 1}};  // burned
    render();
    Rgb burned = at(s);
    EXPECT_FALSE(isGreen(burned));
    // Not being green could also mean some other tint. Near-equal red and green show that the grey
    // arrived.
    EXPECT_NEAR(burned.r, burned.g, 0.03f);
}

TEST_F(RenderTest, ShadowFallsOnTheSideAwayFromTheSun) {
    Camera& cam = addCamera({0, 14, -8}, {0, 0, 0});
    // The light drops one unit for each unit it moves along +x. The post's top edge at x 0.5, y 3
    // therefore reaches the ground at x 3.5.
    addSun({1, -1, 0});  // travelling towards +x
    addMesh(Primitive::Plane, {}, {100, 1, 100}, {0.8f, 0.8f, 0.8f, 1}).castShadows = false;
    addMesh(Primitive::Box, {0, 1.5f, 0}, {1, 3, 1}, {0.2f, 0.2f, 0.9f, 1});
    render();
    // At 45 degrees a 3-unit post throws its shadow 0.5..3.5 units to its +x side.
    float lit = brightness(at(worldToScreen(cam, {-2, 0, 0})));
    // Traced back towards the sun, the ray from x 2 meets the post's side at x 0.5 at a height of
    // 1.5, about half way up, so the sample is well inside the shadow.
    float shadowed = brightness(at(worldToScreen(cam, {2, 0, 0})));
    float open = brightness(at(worldToScreen(cam, {2, 0, 3})));
    EXPECT_LT(shadowed, lit * 0.85f) << "lit " << lit << " shadowed " << shadowed;
    // This point has the same x as the shadowed one but lies 3 units along z, past the post's half
    // width of 0.5. Matching the lit side shows that the post causes the darkness, not the
    // position on the ground.
    EXPECT_NEAR(open, lit, 0.03f);
}

TEST_F(RenderTest, TextLabelDrawsItsTextInsideItsRect) {
    SceneObject& o = f.scene->create("Label");
    Widget& w = o.addComponent<Widget>();
    w.size = {640, 200};
    TextLabel& label = o.addComponent<TextLabel>();
    label.color = {1, 0, 0, 1};
    label.fontSize = 100;
    // The rect is taken once, before the loop, because only the text changes between pictures.
    Rect rect = widgetRect(o);

    struct Case {
        const char* text;
        int minPixels, maxPixels;
    };
    // The cases run from the shortest text to the longest. Each count becomes the floor for the
    // next, so their order matters.
    int previous = 0;
    for (Case c : {Case{"", 0, 0}, Case{"I", 50, 2000}, Case{"HAY", 400, 9000}, Case{"HAY HAY", 800, 18000}}) {
        label.text = c.text;
        render();
        int inside = count(rect, isRed);
        int all = count({{0, 0}, {720, 1280}}, isRed);
        EXPECT_GE(inside, c.minPixels) << "\"" << c.text << "\"";
        // 640 by 200 canvas units are 320 by 100 pixels, or 32,000. A filled rect would therefore
        // break even the largest limit of 18,000.
        EXPECT_LE(inside, c.maxPixels) << "\"" << c.text << "\": a filled box, not letters?";
        EXPECT_EQ(all, inside) << "\"" << c.text << "\" spills out of its rect";
        EXPECT_GE(inside, previous) << "more letters, more ink";
        previous = inside;
    }
}

TEST_F(RenderTest, WidgetsDrawChildrenOverParentsAndSkipInactiveOnes) {
    // A null parent puts the image at the top level of the scene. Otherwise it becomes a child,
    // which is what sets the drawing order tested here.
    auto image = [&](const char* name, Vec2 size, Color c, SceneObject* parent) -> SceneObject& {
        SceneObject& o = f.scene->create(name, parent);
        o.addComponent<Widget>().size = size;
        Image& img = o.addComponent<Image>();
        img.color = c;
        return o;
    };
    SceneObject& panel = image("Panel", {400, 400}, {1, 0, 0, 1}, nullptr);
    SceneObject& badge = image("Badge", {100, 100}, {0, 0, 1, 1}, &panel);
    render();
    // The panel reaches 200 units from the centre and the badge 50, so a point 150 to the right
    // can show only the panel.
    Rgb centre = at({360, 640}), edge = at({360 + 150, 640});
    EXPECT_GT(centre.b, 0.9f);
    EXPECT_TRUE(isRed(edge));
    // Only the child goes, so the parent's red must come back at the very point the child covered.
    badge.setActive(false);
    render();
    EXPECT_TRUE(isRed(at({360, 640})));
    panel.setActive(false);
    render();
    EXPECT_FALSE(isRed(at({360, 640})));
}

TEST_F(RenderTest, RoundedAndCircleSpritesLeaveTheirCornersOpen) {
    SceneObject* previous = nullptr;
    for (const char* sprite : {"rounded", "circle", "disc"}) {
        // The comma keeps both calls under the if. The sprites share one place, so the last one
        // has to be gone, after a frame, before the next is drawn, or its edge could stand in for
        // a missing one.
        if (previous) f.scene->destroy(*previous), f.frames(1);
        SceneObject& o = f.scene->create(sprite);
        previous = &o;
        o.addComponent<Widget>().size = {300, 300};
        Image& img = o.addComponent<Image>();
        img.color = {1, 0, 0, 1};
        img.sprite = sprite;
        render();
        EXPECT_TRUE(isRed(at({360, 640}))) << sprite;
        // The half size is 150, so this point lies 3 units in from two sides. For a circle of
        // radius 150 it is about 208 from the centre, well outside.
        EXPECT_FALSE(isRed(at({360 - 147, 640 - 147}))) << sprite << ": corner is filled";
        EXPECT_TRUE(isRed(at({360 - 140, 640}))) << sprite << ": edge is missing";
    }
}

TEST_F(RenderTest, WorldTextShowsAtItsPlaceFacingTheCamera) {
    Camera& cam = addCamera({4, 6, -10}, {0, 2, 0});
    addSun();
    SceneObject& gate = f.scene->create("Gate");
    gate.setPosition({0, 0, 0});
    WorldText& price = gate.addComponent<WorldText>();
    price.text = "$50";
    price.color = {1, 0.9f, 0.1f, 1};
    price.size = 1.5f;
    price.offset = {0, 2, 0};
    render();
    // The gate stands at the origin and the offset lifts the text by 2, so the text is expected
    // around this point.
    Vec2 s = worldToScreen(cam, {0, 2, 0});
    int near = count({s - Vec2{150, 80}, s + Vec2{150, 80}}, isYellow);
    int all = count({{0, 0}, {720, 1280}}, isYellow);
    EXPECT_GT(near, 100);
    // Equal counts mean that no yellow falls outside the 300 by 160 canvas box around the expected
    // point.
    EXPECT_EQ(all, near);
}

TEST_F(RenderTest, FireGlowsWhereItBurns) {
    Camera& cam = addCamera();
    addSun();
    addMesh(Primitive::Plane, {}, {100, 1, 100}, {0.3f, 0.55f, 0.25f, 1}).castShadows = false;
    SceneObject& fire = f.scene->create("Fire");
    fire.setPosition({0, 0.3f, 0});
    fire.addComponent<ParticleEffect>().kind = ParticleKind::Fire;
    // Particles appear as frames pass, so the scene runs for 30 frames before the picture is
    // taken.
    f.frames(30);
    render();
    Vec2 s = worldToScreen(cam, {0, 0.8f, 0});
    // The ground's red leads its blue by only 0.05, so the lead of 0.3 keeps lit grass from
    // counting as fire.
    auto fiery = [](Rgb c) { return c.r > 0.7f && c.r > c.b + 0.3f; };
    EXPECT_GT(count({s - Vec2{80, 80}, s + Vec2{80, 80}}, fiery), 20);
    EXPECT_EQ(count({{0, 0}, {720, 300}}, fiery), 0) << "fire far from where it burns";
}

TEST_F(RenderTest, InstancingKeepsDrawCallsFewForAFullField) {
    buildSampleField(*f.scene);
    RenderStats full = render();
    EXPECT_GT(full.instances, 1000u) << "of the 2,700 meshes, those in view";
    EXPECT_LE(full.drawCalls, 20) << "a draw call per primitive and pass, not per object";
    // Two thousand more patches of other colours, in view, cost no draw call more.
    for (int i = 0; i < 2000; ++i)
        addMesh(Primitive::Box, {static_cast<float>(i % 40) * 0.5f - 10, 1, 12.0f + static_cast<float>(i / 40) * 0.5f},
                {0.4f, 0.4f, 0.4f}, {static_cast<float>(i % 7) / 7, 0.5f, 0.2f, 1});
    RenderStats more = render();
    // The boxes form 40 columns from x -10 to 9.5 and 50 rows from z 12 to 36.5. The sum is exact,
    // so every one must be in view: moving the grid or the camera can break this line with
    // instancing intact.
    EXPECT_EQ(more.instances, full.instances + 2000);
    // The added boxes take seven different colours, so the unchanged number also shows that colour
    // does not split a batch.
    EXPECT_EQ(more.drawCalls, full.drawCalls);
}

TEST_F(RenderTest, AWideWindowLetterboxesThePortraitPicture) {
    addCamera();
    GlFramebuffer wide;
    std::string error;
    ASSERT_TRUE(wide.create(400, 200, error)) << error;
    // render() records this target's size, so pixel() then indexes the 400 by 200 picture. The
    // checks use raw pixels because at() would spread the canvas over the bars as well.
    render(&wide);
    Rgb bar = pixel(10, 100), middle = pixel(200, 100);
    EXPECT_LT(brightness(bar), 0.1f);
    EXPECT_GT(brightness(middle), 0.5f);  // the sky
    // 200 px tall at 9:16 is 112 or 113 px wide, centred.
    EXPECT_LT(brightness(pixel(200 - 58, 100)), 0.1f);
    // Half of 112.5 is 56.25, so the offsets 58 and 54 fall on either side of the picture's left
    // edge.
    EXPECT_GT(brightness(pixel(200 - 54, 100)), 0.5f);
}

}  // namespace
}  // namespace hr::test
