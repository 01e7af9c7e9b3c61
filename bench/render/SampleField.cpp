/*
 * Fills a scene with a fixed farm picture: camera, sun, ground, grass, tractor, barn, gate, hay,
 * villagers, and optionally fire, smoke and a screen overlay. buildSampleField places everything,
 * through small helpers that create an object, attach its component and hand the component back
 * for further changes. Positions come from loop indices and not from random numbers, so the same
 * options give the same layout. The scene holds the objects; the returned SampleField only points
 * at the few that callers move or look at.
 */
#include "SampleField.h"

#include <cmath>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

// The position is local to the parent, or the world position without one. Sets a single material;
// callers that need a second one push it onto the returned renderer.
MeshRenderer& mesh(Scene& s, const char* name, Primitive shape, Vec3 at, Vec3 size, Color color,
                   SceneObject* parent = nullptr) {
    SceneObject& o = s.create(name, parent);
    o.setLocalPosition(at);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.mesh = shape;
    m.size = size;
    m.materials = {color};
    return m;
}

Widget& widget(Scene& s, const char* name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = s.create(name, parent);
    Widget& w = o.addComponent<Widget>();
    // Both anchors get the same point, so the widget hangs from one spot of its parent and `size`
    // is its full extent.
    w.anchorMin = w.anchorMax = anchor;
    w.anchoredPosition = position;
    w.size = size;
    return w;
}

// Every part is a child of one object at ground level, so moving out.tractor carries wheels,
// harvester and trailers along.
void tractor(Scene& s, SampleField& out) {
    SceneObject& t = s.create("Tractor");
    t.setPosition({0, 0, -4});
    out.tractor = &t;
    const Color red{0.9f, 0.16f, 0.12f, 1}, dark{0.12f, 0.12f, 0.14f, 1}, glass{0.6f, 0.85f, 0.95f, 1};
    mesh(s, "Body", Primitive::Box, {0, 0.9f, 0}, {1.6f, 0.9f, 2.6f}, red, &t);
    mesh(s, "Cabin", Primitive::Box, {0, 1.85f, -0.4f}, {1.3f, 1.0f, 1.2f}, glass, &t);
    mesh(s, "Roof", Primitive::Box, {0, 2.4f, -0.4f}, {1.45f, 0.12f, 1.35f}, red, &t);
    for (float x : {-0.95f, 0.95f}) {
        MeshRenderer& back = mesh(s, "Wheel", Primitive::Cylinder, {x, 0.7f, -0.7f}, {1.4f, 0.45f, 1.4f}, dark, &t);
        // The cylinder's axis is y, with the wheel's width as its y size; a quarter turn about z
        // lays it along the axle. Centre heights are half the diameters (0.7 for 1.4, 0.45 for
        // 0.9), so the wheels touch the ground.
        back.rotation = {0, 0, 90};
        back.materials.push_back({0.95f, 0.8f, 0.2f, 1});
        MeshRenderer& front = mesh(s, "Wheel", Primitive::Cylinder, {x, 0.45f, 0.9f}, {0.9f, 0.35f, 0.9f}, dark, &t);
        front.rotation = {0, 0, 90};
        front.materials.push_back({0.95f, 0.8f, 0.2f, 1});
    }
    // The harvester in front, three trailers behind.
    mesh(s, "Harvester", Primitive::Box, {0, 0.45f, 2.0f}, {3.2f, 0.6f, 0.8f}, {1.0f, 0.75f, 0.1f, 1}, &t);
    for (int i = 0; i < 3; ++i) {
        // Centres at -3, -5.4 and -7.8: trailers 2 long leave gaps of 0.4.
        float z = -3.0f - 2.4f * static_cast<float>(i);
        mesh(s, "Trailer", Primitive::Box, {0, 0.8f, z}, {1.8f, 0.7f, 2.0f}, {0.25f, 0.45f, 0.85f, 1}, &t);
        mesh(s, "Hay load", Primitive::Box, {0, 1.3f, z}, {1.5f, 0.35f, 1.7f}, {0.98f, 0.85f, 0.35f, 1}, &t);
    }
}

void barn(Scene& s, SampleField& out) {
    SceneObject& b = s.create("Barn");
    b.setPosition({-9, 0, 14});
    out.barn = &b;
    mesh(s, "Walls", Primitive::Box, {0, 2, 0}, {6, 4, 7}, {0.75f, 0.2f, 0.15f, 1}, &b);
    MeshRenderer& roof = mesh(s, "Roof", Primitive::Roof, {0, 5, 0}, {7, 2, 7.6f}, {0.35f, 0.3f, 0.3f, 1}, &b);
    // After the quarter turn the size's x of 7 runs along the 7-deep walls, and its z of 7.6
    // overhangs the 6-wide front.
    roof.rotation = {0, 90, 0};
    roof.materials.push_back({0.75f, 0.2f, 0.15f, 1});
    // The wall's face is at x = 3. The door spans 2.995 to 3.045, so it stands just proud of the
    // wall and the two surfaces don't flicker.
    mesh(s, "Door", Primitive::Box, {3.02f, 1.4f, 0}, {0.05f, 2.8f, 2.4f}, {0.95f, 0.92f, 0.85f, 1}, &b);
    for (int i = 0; i < 10; ++i) {
        // Three columns, with integer division giving the layer: coin 7 lands at x 5.0, y 0.40, z
        // -2.3, and coin 9 starts a fourth layer alone.
        float x = 4.5f + 0.5f * static_cast<float>(i % 3), y = 0.08f + 0.16f * static_cast<float>(i / 3);
        MeshRenderer& coin = mesh(s, "Coin", Primitive::Cylinder, {x, y, -2.5f + 0.2f * static_cast<float>(i % 2)},
                                  {0.45f, 0.12f, 0.45f}, {1.0f, 0.8f, 0.15f, 1}, &b);
        coin.emission = {0.15f, 0.1f, 0.0f, 1};
    }
    // No parent, so the gate stands in world space and does not follow the barn.
    SceneObject& gate = s.create("Gate");
    gate.setPosition({8, 0, 12});
    mesh(s, "Post", Primitive::Box, {-1.5f, 1, 0}, {0.3f, 2, 0.3f}, {0.55f, 0.35f, 0.2f, 1}, &gate);
    mesh(s, "Post", Primitive::Box, {1.5f, 1, 0}, {0.3f, 2, 0.3f}, {0.55f, 0.35f, 0.2f, 1}, &gate);
    mesh(s, "Bar", Primitive::Box, {0, 1.6f, 0}, {3.3f, 0.25f, 0.2f}, {0.55f, 0.35f, 0.2f, 1}, &gate);
    WorldText& price = gate.addComponent<WorldText>();
    price.text = "$50";
    price.color = {1, 0.9f, 0.2f, 1};
    price.size = 1.2f;
    price.offset = {0, 2.8f, 0};
}

// widget() gives only a rectangle; what is drawn in it is a component added to the same object.
// Icon, count and play label are children, so their anchors refer to the panel or button around
// them.
void screen(Scene& s, SampleField& out) {
    Widget& title = widget(s, "Title", {0.5f, 1}, {0, -110}, {600, 120});
    TextLabel& label = title.sceneObject().addComponent<TextLabel>();
    label.text = "Hay Rush";
    label.fontSize = 96;
    label.color = {1, 1, 1, 1};
    out.title = &title.sceneObject();

    Widget& coins = widget(s, "Coins", {1, 1}, {-130, -230}, {220, 80});
    Image& panel = coins.sceneObject().addComponent<Image>();
    panel.sprite = "rounded";
    panel.color = {0, 0, 0, 0.45f};
    Widget& icon = widget(s, "Coin icon", {0, 0.5f}, {45, 0}, {56, 56}, &coins.sceneObject());
    Image& coin = icon.sceneObject().addComponent<Image>();
    coin.sprite = "disc";
    coin.color = {1.0f, 0.8f, 0.15f, 1};
    Widget& count = widget(s, "Coin count", {0.5f, 0.5f}, {30, 0}, {140, 80}, &coins.sceneObject());
    TextLabel& countLabel = count.sceneObject().addComponent<TextLabel>();
    countLabel.text = "120";
    countLabel.fontSize = 48;

    Widget& play = widget(s, "Play", {0.5f, 0}, {0, 170}, {360, 120});
    Image& button = play.sceneObject().addComponent<Image>();
    button.sprite = "rounded";
    button.color = {0.2f, 0.75f, 0.3f, 1};
    play.sceneObject().addComponent<Button>();
    Widget& playText = widget(s, "Play label", {0.5f, 0.5f}, {0, 0}, {360, 120}, &play.sceneObject());
    TextLabel& playLabel = playText.sceneObject().addComponent<TextLabel>();
    playLabel.text = "PLAY";
    playLabel.fontSize = 64;
}

}  // namespace

// out.title is set only when options.screen is on.
SampleField buildSampleField(Scene& s, const SampleFieldOptions& options) {
    SampleField out;
    SceneObject& cam = s.create("Main Camera");
    cam.setPosition({0, 17, -22});
    // Looks down 0.8 for each unit ahead: from height 17 the centre of view meets the ground 21.25
    // further on, at z = -0.75, a little past the tractor.
    cam.setRotation(lookRotation(Vec3{0, -0.8f, 1}));
    cam.addComponent<Camera>().fieldOfView = 60;
    out.camera = &cam;
    s.create("Sun").addComponent<Light>();

    // Flat and lowest in the scene, the ground has nothing beneath it to shade.
    mesh(s, "Ground", Primitive::Plane, {0, 0, 0}, {160, 1, 160}, {0.42f, 0.68f, 0.28f, 1}).castShadows = false;

    // Grass patches in rows, two shades so the rows read.
    const float spacing = 1.0f;
    // Centres the grid on x = 0: a grid of 50 gives 24.5, so x runs from -24.5 to 24.5 and z,
    // shifted by 10, from -14.5 to 34.5.
    float half = (static_cast<float>(options.grid) - 1) * spacing * 0.5f;
    SceneObject& field = s.create("Field");
    for (int z = 0; z < options.grid; ++z)
        for (int x = 0; x < options.grid; ++x) {
            Color c = (x + z) % 2 ? Color{0.36f, 0.78f, 0.22f, 1} : Color{0.3f, 0.7f, 0.2f, 1};
            Vec3 at{static_cast<float>(x) * spacing - half, 0.25f, static_cast<float>(z) * spacing - half + 10};
            mesh(s, "Grass", Primitive::Box, at, {0.9f, 0.5f, 0.9f}, c, &field).sceneObject().setTag("Grass");
        }

    tractor(s, out);
    barn(s, out);

    for (int i = 0; i < options.hayPieces; ++i) {
        // 2.4 radians is close to the golden angle, so the pieces spread evenly round the tractor
        // as the radius grows. Piece 1 has radius 2.54 and lands near x -1.87, z -2.97; the 0.6
        // flattens the ring along z.
        float a = static_cast<float>(i) * 2.4f, r = 2.5f + 0.04f * static_cast<float>(i);
        Vec3 at{r * std::cos(a), 0.65f, -4 + r * std::sin(a) * 0.6f};
        MeshRenderer& hay = mesh(s, "Hay", Primitive::Box, at, {0.5f, 0.3f, 0.35f}, {0.98f, 0.85f, 0.35f, 1});
        hay.sceneObject().setEulerAngles({0, static_cast<float>(i) * 37.0f, 0});
    }
    const Color shirts[4] = {
        {0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.5f, 0.1f, 1}, {0.6f, 0.3f, 0.8f, 1}, {0.1f, 0.7f, 0.7f, 1}};
    for (int i = 0; i < options.villagers; ++i) {
        SceneObject& v = s.create("Villager");
        float a = static_cast<float>(i) * 0.9f;
        // Seven columns from x = -14 to 14: dividing by 6 puts index 3 at 0 and index 6 at 14.
        v.setPosition({-14 + 28 * static_cast<float>(i % 7) / 6.0f, 0, 20 + 6 * std::sin(a)});
        mesh(s, "Body", Primitive::Capsule, {0, 0.8f, 0}, {0.6f, 0.8f, 0.6f}, shirts[i % 4], &v);
        mesh(s, "Head", Primitive::Sphere, {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f}, {0.96f, 0.8f, 0.65f, 1}, &v);
    }

    if (options.effects) {
        SceneObject& fire = s.create("Fire");
        // Fire starts at 0.5, the top of the grass boxes, with the smoke 0.7 above the same spot.
        fire.setPosition({6, 0.5f, 6});
        fire.addComponent<ParticleEffect>().kind = ParticleKind::Fire;
        SceneObject& smoke = s.create("Smoke");
        smoke.setPosition({6, 1.2f, 6});
        smoke.addComponent<ParticleEffect>().kind = ParticleKind::Smoke;
    }
    if (options.screen) screen(s, out);
    return out;
}

}  // namespace hr
