/*
 * Checks that physics components work when built from content data, copied from templates or given
 * out-of-range values. Components are made through the registry, with fields set by name from
 * JSON, and then observed from outside by raycasts, trigger logs and reported log lines. Most
 * distances follow from the shape's near face, so a field that was not applied shows up as a wrong
 * number.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/scene/FieldCodecs.h"

namespace hr {
namespace {

using test::PhysicsFixture;

// Creates the component detached, sets its fields and only then adds it to the object, so it is
// already configured when attached. The returned reference is to the component now owned by the
// object.
Component& addFromContent(SceneObject& o, const ComponentRegistry& registry, std::string_view type,
                          const Json& fields) {
    const ComponentType* t = registry.find(type);
    EXPECT_NE(t, nullptr) << type;
    auto c = t->create();
    FieldContext ctx;
    for (auto& [name, value] : fields.items()) {
        const FieldInfo* field = t->field(name);
        EXPECT_NE(field, nullptr) << type << "." << name;
        // An unknown field name fails the test but is skipped, so the remaining fields are still
        // applied.
        if (field) field->set(*c, value, ctx);
    }
    return o.addComponent(std::move(c), *t);
}

TEST(PhysicsFields, SceneFilesCanMakeEveryPhysicsComponent) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    PhysicsFixture f;
    addFromContent(f.object("box", {5, 0, 0}), registry, "BoxCollider",
                   Json::parse(R"({"center": [0, 0, 1], "size": [2, 2, 2], "isTrigger": true})"));
    addFromContent(f.object("ball", {5, 0, 10}), registry, "SphereCollider", Json::parse(R"({"radius": 2})"));
    addFromContent(f.object("pole", {5, 0, 20}), registry, "CapsuleCollider",
                   Json::parse(R"({"radius": 1, "height": 6, "direction": 0})"));
    SceneObject& crate = f.object("crate", {0, 5, 0});
    crate.addComponent<BoxCollider>();
    // The helper returns the base type; the cast holds because the type asked for is "RigidBody".
    auto& body = static_cast<RigidBody&>(
        addFromContent(crate, registry, "RigidBody",
                       Json::parse(R"({"mass": 2, "isKinematic": true, "useGravity": false, "freezeRotationX": true,
                        "freezeRotationY": false, "freezeRotationZ": true, "freezePositionX": false,
                        "freezePositionY": false, "freezePositionZ": false})")));

    // The centre offset puts the box at z 1, and its half width of 2 / 2 = 1 puts its face at x 5
    // - 1 = 4.
    auto box = f.world().raycast({0, 0, 1}, {1, 0, 0}, 20);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->distance, 4, 1e-4f);
    EXPECT_TRUE(box->collider->isTrigger());
    // The ball's radius of 2 gives 5 - 2 = 3.
    EXPECT_NEAR(f.world().raycast({0, 0, 10}, {1, 0, 0}, 20)->distance, 3, 1e-4f);
    // Direction 0 lays the capsule along x, where half its height of 6 reaches back to 5 - 3 = 2.
    // Its radius alone would give 4.
    EXPECT_NEAR(f.world().raycast({0, 0, 20}, {1, 0, 0}, 20)->distance, 2, 1e-4f);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(body.mass(), 2);
    EXPECT_TRUE(body.frozenRotation().x && body.frozenRotation().z && !body.frozenRotation().y);
    f.steps(5);
    // Exact equality is meant: a kinematic body must not write even a rounding error into its
    // object's position.
    EXPECT_EQ(crate.position(), (Vec3{0, 5, 0}));
}

TEST(PhysicsFields, CollisionCategoriesAreNamedInContent) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    PhysicsFixture f;
    SceneObject& cart = f.object("cart", {});
    addFromContent(cart, registry, "BoxCollider", Json::parse(R"({"category": "cart"})"));
    f.body(cart, true);
    f.listen(cart);
    // Both zones overlap the cart. The gate's mask lacks "cart", so it stays silent; the barn
    // lists "cart", and the cart's unset mask lets "zone" in.
    const char* zones[][2] = {{"gate", R"({"isTrigger": true, "mask": ["default"]})"},
                              {"barn", R"({"isTrigger": true, "category": "zone", "mask": ["cart"]})"}};
    for (auto [name, fields] : zones) addFromContent(f.object(name, {}), registry, "BoxCollider", Json::parse(fields));
    f.steps(1);
    EXPECT_EQ(f.log, std::vector<std::string>{"cart:enter:barn"});
    // A mask that content never set reads back as the name "everything", not as an empty list.
    EXPECT_EQ(registry.find("BoxCollider")->field("mask")->get(*cart.getComponent<BoxCollider>()),
              Json::parse(R"(["everything"])"));
}

TEST(PhysicsFields, CopiesOfATemplateGetTheirOwnColliders) {
    PhysicsFixture f;
    SceneObject& hay = f.scene->createTemplate("Hay");
    auto& box = hay.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setTrigger(true);
    SceneObject& a = f.scene->instantiate(hay, {5, 0, 0}, Quat{});
    SceneObject& b = f.scene->instantiate(hay, {10, 0, 0}, Quat{});
    EXPECT_EQ(f.world().colliderCount(), 2u) << "the template itself is not in the world";
    // The copied size of 2 puts the first copy's face at 5 - 1 = 4; an uncopied default size of 1
    // would give 4.5.
    auto first = f.world().raycast({}, {1, 0, 0}, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object, &a);
    EXPECT_NEAR(first->distance, 4, 1e-4f);
    EXPECT_TRUE(first->collider->isTrigger());
    f.scene->destroy(a);
    // The destroyed copy leaves at the end of a frame, so one must pass before the ray can reach
    // the second copy.
    f.steps(1);
    EXPECT_EQ(f.world().raycast({}, {1, 0, 0}, 20)->object, &b);
}

// Scene files with these values are refused (tests/platform/content); set from code they still build.
TEST(PhysicsFields, BadValuesSetFromCodeStillBuildTheNearestSensibleShape) {
    PhysicsFixture f;
    auto& pole = f.object("Pole", {5, 0, 0}).addComponent<CapsuleCollider>();
    // 7 is no axis. Upright, the default height of 2 puts the lower end at y -1, which is 4 from
    // the ray's start at -5; lying down, the radius of 0.5 would give 4.5.
    pole.setDirection(7);
    // The negative width counts as 2, so the face is at x -1, 4 away from a start at -5.
    f.object("Fence", {0, 0, 5}).addComponent<BoxCollider>().setSize({-2, 1, 1});
    // No expectation reads this body; its zero mass only has to get through the step below.
    f.body(f.object("Cart", {0, 0, -50}), false).setMass(0);
    f.steps(1);
    EXPECT_NEAR(f.world().raycast({5, -5, 0}, {0, 1, 0}, 10)->distance, 4, 1e-4f) << "upright, as by default";
    EXPECT_NEAR(f.world().raycast({-5, 0, 5}, {1, 0, 0}, 10)->distance, 4, 1e-4f);
}

// A scene has 32 categories, "default" among them; "everything" is for masks only.
TEST(PhysicsFields, ACategoryPastTheLastOrNamedEverythingIsReportedAndReadAsDefault) {
    PhysicsFixture f;
    std::vector<std::string> lines;
    f.engine.services().log.addListener([&](std::string_view l) { lines.emplace_back(l); });
    // Names c1 to c31 together with "default" fill the 32 places, so "c32" is the first that does
    // not fit. The boxes stand at z 10 and beyond, away from the two under test.
    for (int i = 1; i < 32; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        f.box(f.object(name, {0, 0, 10.0f * i}), {1, 1, 1}, false).setCategory(name);
    }
    SceneObject& late = f.object("Late", {});
    f.box(late, {1, 1, 1}, false).setCategory("c32");
    SceneObject& all = f.object("All", {0, 0, -10});
    f.box(all, {1, 1, 1}, false).setCategory("everything");
    for (SceneObject* o : {&late, &all}) {
        f.body(*o, true);
        f.listen(*o);
        auto& zone = f.box(f.object(o->name() + " zone", o->position()), {1, 1, 1}, true);
        // Only a collider read as "default" can enter this zone, so the enter lines below prove
        // the fallback.
        zone.setMask({"default"});
    }
    f.steps(1);
    // One report for each bad collider, in the order they were made.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("BoxCollider on \"Late\": more than 32 collision categories"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("BoxCollider on \"All\": category \"everything\""), std::string::npos) << lines[1];
    EXPECT_EQ(f.log, (std::vector<std::string>{"Late:enter:Late zone", "All:enter:All zone"}));
}

}  // namespace
}  // namespace hr
