/*
 * Loads real scene and template files and checks the objects that come out: placement, field
 * values, references, template copies, grid cells and the moment at which hooks run. Most tests
 * share a fixture that loads good.json afresh for each of them and looks objects up by name. Load
 * hooks have already run when loadSceneFile returns, while start hooks wait until the scene is
 * handed to the engine. The last test writes its own files to see that a changed file is noticed
 * between loads.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"

namespace hr {
namespace {

using test::Mower;
using test::Sprinkler;

// Compares with a tolerance because world positions come out of rotations and scales that round.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// `scene` is declared after `engine`, so it is destroyed first, while the services it was loaded
// with still exist.
struct GoodScene : ::testing::Test {
    Engine engine;
    ComponentRegistry registry = test::testRegistry();
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        engine.services().log.setEcho(false);
        // The reset must come before the load, since loading itself runs the hooks that count.
        Mower::reset();
        LoadResult r =
            loadSceneFile(test::dataDir() / "scenes/good.json", 4, engine.services(), registry, test::dataOptions());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `scene`
        // without checking it for null.
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.error, "");
        scene = std::move(r.scene);
    }
    SceneObject& get(std::string_view name) {
        SceneObject* o = scene->find(name);
        EXPECT_NE(o, nullptr) << name;
        // ASSERT macros cannot be used in a function that returns a value, and there is no object
        // to refer to. The exception ends the test, and gtest reports it as a failure.
        if (!o) throw std::runtime_error("missing object");
        return *o;
    }
};

TEST_F(GoodScene, ObjectsTagsParentsAndWorldPlacement) {
    EXPECT_EQ(scene->index(), 4);
    EXPECT_EQ(scene->name(), "good");
    EXPECT_EQ(get("Tractor").tag(), "Player");
    EXPECT_EQ(get("Later").tag(), "Untagged");

    SceneObject& field = get("Field");
    SceneObject& gate = get("Gate");
    SceneObject& barn = get("Barn");
    EXPECT_EQ(gate.parent(), &field) << "nested child";
    EXPECT_EQ(barn.parent(), &field) << "\"parent\" naming an object defined earlier";
    // Gate was found by name although it is inactive.
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_TRUE(barn.activeInHierarchy());

    // Field at (10, 0, 20), turned 90 degrees about y, scale 2: local +z maps to world +x.
    expectNear(barn.localPosition(), {0, 0, 5});
    // Local (0, 0, 5) doubles to 10 along +z, the turn makes that +10 along x, and Field's own
    // (10, 0, 20) brings it to (20, 0, 20).
    expectNear(barn.position(), {20, 0, 20});
    // The same turn maps local +x to world -z, so one unit along local x ends 2 below Field's z of
    // 20.
    expectNear(gate.position(), {10, 0, 18});
    expectNear(field.lossyScale(), {2, 2, 2});

    SceneObject& camera = get("Main Camera");
    expectNear(camera.localEulerAngles(), {35, 0, 0});
    ASSERT_NE(camera.getComponent<Camera>(), nullptr);
    EXPECT_FLOAT_EQ(camera.getComponent<Camera>()->fieldOfView, 50);
    EXPECT_FLOAT_EQ(camera.getComponent<Camera>()->farClip, 500) << "fields left out keep their defaults";
}

TEST_F(GoodScene, FieldsAndReferencesAreSet) {
    Mower* m = get("Tractor").getComponent<Mower>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->laps, 3);
    EXPECT_EQ(m->label, "red one");
    EXPECT_TRUE(m->loud);
    EXPECT_EQ(m->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->offset, (Vec2{0.5f, -1}));
    EXPECT_EQ(m->stops, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 1}}));
    EXPECT_EQ(m->target.get(), &get("Barn"));
    // A component reference resolves to the Sprinkler on the named object, not to the object.
    EXPECT_EQ(m->buddy.get(), get("Barn").getComponent<Sprinkler>());
    // A reference to a template points at the template itself; no copy is made for it.
    EXPECT_EQ(m->hay.get(), scene->findTemplate("Hay"));

    Sprinkler* off = get("Tractor").getComponent<Sprinkler>();
    ASSERT_NE(off, nullptr);
    // A component switched off in the file is still created and can still be fetched.
    EXPECT_FALSE(off->enabled());

    // References to objects defined later in the file, and a list naming an object and a template.
    Mower* fwd = get("Forward").getComponent<Mower>();
    EXPECT_EQ(fwd->target.get(), &get("Later"));
    ASSERT_EQ(fwd->friends.size(), 2u);
    EXPECT_EQ(fwd->friends[0].get(), &get("Barn"));
    EXPECT_EQ(fwd->friends[1].get(), scene->findTemplate("Hay"));
}

TEST_F(GoodScene, TemplateCopyTakesOverrides) {
    SceneObject& lone = get("Lone Patch");
    EXPECT_EQ(lone.tag(), "Grass");
    expectNear(lone.localPosition(), {-3, 0, 0});
    expectNear(lone.localScale(), {1, 0.5f, 1});  // left out of the entry, so the template's
    std::vector<Mower*> mowers;
    lone.getComponents(mowers);
    ASSERT_EQ(mowers.size(), 1u) << "an entry of a type the template has sets fields on the copy";
    // The entry sets speed to 9, while laps keeps the template's 1.
    EXPECT_FLOAT_EQ(mowers[0]->speed, 9);
    EXPECT_EQ(mowers[0]->laps, 1);
    SceneObject* blades = lone.findChild("Blades");
    ASSERT_NE(blades, nullptr);
    EXPECT_EQ(mowers[0]->target.get(), blades) << "a reference inside the template points into the copy";
    EXPECT_EQ(mowers[0]->hay.get(), scene->findTemplate("Hay"));
    // "parts" changes the copy's own children by path; other copies keep the template's.
    expectNear(blades->localPosition(), {0, 0.5f, 0});
    EXPECT_EQ(blades->tag(), "Sharp");
    std::vector<Sprinkler*> tips;
    blades->findDescendant("Tip")->getComponents(tips);
    ASSERT_EQ(tips.size(), 1u) << "an entry of a type the child has sets fields on it";
    EXPECT_FLOAT_EQ(tips[0]->flow, 3);
    // P_0_0 is another copy of the same template. Its Blades still stand at 0.25 with a flow of 1,
    // so the overrides above did not leak into the template.
    SceneObject& other = *get("P_0_0").findChild("Blades");
    expectNear(other.localPosition(), {0, 0.25f, 0});
    EXPECT_FLOAT_EQ(other.findChild("Tip")->getComponent<Sprinkler>()->flow, 1);
}

TEST_F(GoodScene, GridExpandsIntoNamedPlacedPatches) {
    // The first number is the row and the second the column, both counted from 0.
    for (const char* name : {"P_0_0", "P_0_1", "P_1_0", "P_1_1", "P_1_2"}) {
        SCOPED_TRACE(name);
        SceneObject& p = get(name);
        EXPECT_EQ(p.parent(), &get("Field"));
        ASSERT_NE(p.getComponent<Mower>(), nullptr);
        EXPECT_NE(p.findChild("Blades"), nullptr);
    }
    EXPECT_EQ(scene->find("P_0_2"), nullptr) << "'.' is no patch";
    // Columns along +x, later rows along -z, local to the parent.
    expectNear(get("P_0_1").localPosition(), {1, 0, 0});
    expectNear(get("P_1_2").localPosition(), {2, 0, -2});
    // Local (2, 0, -2) doubles to (4, 0, -4). Turned, the x part becomes -4 along z and the z part
    // -4 along x, so Field's (10, 0, 20) gives (6, 0, 16).
    expectNear(get("P_1_2").position(), {6, 0, 16});
    EXPECT_EQ(get("P_1_0").tag(), "Grass");
    EXPECT_EQ(get("P_1_1").tag(), "Special");
    EXPECT_EQ(get("P_1_1").getComponent<Mower>()->laps, 7);
    EXPECT_EQ(get("P_1_0").getComponent<Mower>()->laps, 1);
}

TEST_F(GoodScene, TemplatesAreKeptButNotFound) {
    SceneObject* patch = scene->findTemplate("Patch");
    SceneObject* hay = scene->findTemplate("Hay");
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(hay, nullptr);
    EXPECT_TRUE(patch->isTemplate());
    EXPECT_TRUE(patch->findChild("Blades")->isTemplate());
    EXPECT_EQ(scene->find("Patch"), nullptr);
    EXPECT_EQ(scene->findWithTag("Hay"), nullptr);
    // P_1_1 is the grid patch left out, as its tag is "Special".
    EXPECT_EQ(scene->countWithTag("Grass"), 5u) << "Lone Patch and four grid patches";
    // Templates may refer to each other.
    EXPECT_EQ(patch->getComponent<Mower>()->hay.get(), hay);
    // Patch and Hay name each other, so neither order of loading them could resolve both
    // references at once.
    EXPECT_EQ(hay->getComponent<Sprinkler>()->source.get(), patch);
    EXPECT_EQ(patch->getComponent<Mower>()->target.get(), patch->findChild("Blades"));

    // The copy is an ordinary scene object, so the tag search that skipped the template now finds
    // it.
    SceneObject& copy = scene->instantiate(*hay, {1, 2, 3}, Quat{});
    EXPECT_EQ(scene->findWithTag("Hay"), &copy);
    EXPECT_FLOAT_EQ(copy.getComponent<Sprinkler>()->flow, 1);
}

TEST_F(GoodScene, LoadHooksRunOnceAfterEverythingIsSet) {
    EXPECT_EQ(Mower::loads, 8) << "every scene mower, none of the templates";
    EXPECT_TRUE(Mower::everythingSetAtLoad);
    // loadSceneFile runs the load hooks only; the start hooks run inside setScene, before any
    // frame.
    EXPECT_EQ(Mower::starts, 0);
    engine.setScene(std::move(scene));
    EXPECT_EQ(Mower::starts, 8);
}

// Files read before are not parsed again while their bytes stay the same: a template or scene
// changed between two loads, even to one of the same length, is read as it is now, and a
// broken one is reported each time.
TEST(SceneFilesReadAgain, ALoadSeesTheFilesAsTheyAreNow) {
    test::ScratchDir dir;
    ComponentRegistry registry = test::testRegistry();
    Engine engine;
    engine.services().log.setEcho(false);
    LoadOptions options;
    options.templatesDir = dir.path / "templates";
    const auto scene = dir.write("scenes/level.json", R"({"objects": [{"template": "Crate", "name": "A"}]})");
    auto crate = [&](const char* laps) {
        dir.write("templates/Crate.json", std::string(R"({"components": [{"type": "Mower", "laps": )") + laps + "}]}");
    };
    struct Case {
        const char* laps;
        // -2 cannot be mistaken for a real result: the rows expect positive laps, and a Mower
        // whose laps were not set holds -1.
        int expected;  // -2: the load fails naming the template
    };
    // Going from 1 to 2 keeps the length, so a size check alone would miss it. The repeated 2
    // reads unchanged bytes, the repeated "x" must fail a second time, and the final 3 shows that
    // a failure does not stick.
    const Case cases[] = {{"1", 1}, {"2", 2}, {"2", 2}, {"\"x\"", -2}, {"\"x\"", -2}, {"3", 3}};
    for (const Case& c : cases) {
        crate(c.laps);
        LoadResult r = loadSceneFile(scene, 2, engine.services(), registry, options);
        if (c.expected == -2) {
            EXPECT_FALSE(r.scene) << c.laps;
            EXPECT_NE(r.error.find("Crate.json"), std::string::npos) << r.error;
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        SceneObject* a = r.scene->find("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getComponent<Mower>()->laps, c.expected) << c.laps;
    }
    dir.write("scenes/level.json", R"({"objects": [{"template": "Crate", "name": "B"}]})");
    LoadResult r = loadSceneFile(scene, 2, engine.services(), registry, options);
    ASSERT_TRUE(r) << r.error;
    EXPECT_NE(r.scene->find("B"), nullptr) << "the scene file changed to one of the same length";
}

}  // namespace
}  // namespace hr
