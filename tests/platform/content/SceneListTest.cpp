/*
 * Loads lists of scene files and checks them first alone, then as the source of an engine's scene
 * changes. A SceneList turns an index into a name and a path; sceneListBuilder wraps it with a
 * registry and load options for the engine, which builds the requested scene during frame() and
 * reports failure through its result and error(). The last group adds rules about objects that a
 * level must hold. Mower's counters are static and shared by all tests, so a test that reads them
 * resets them first.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

using test::Mower;

TEST(SceneList, ListsScenesByIndex) {
    SceneList list;
    ASSERT_EQ(list.load(test::dataDir() / "scenes/scenes.json"), "");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.name(0), "loading");
    EXPECT_EQ(list.name(1), "good");
    // The path lies in the folder of the list itself, and the name is the file name without its
    // extension.
    EXPECT_EQ(list.path(1), test::dataDir() / "scenes/good.json");
}

TEST(SceneList, BadListsAreRejected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Column 22 is the closing bracket after the stray comma: the list opens at column 12,
    // "a.json" fills 13 to 20 and the comma is 21. Scenes are counted from 0 in the messages, so
    // "scene 1" is the second entry.
    const Case cases[] = {
        {"{\"scenes\": [\"a.json\",]}", "scenes.json: malformed JSON at line 1, column 22"},
        {R"(["a.json"])", "scenes.json: expected an object with a \"scenes\" list"},
        {R"({"scenes": []})", "scenes.json: \"scenes\": expected a non-empty list of scene files"},
        {R"({"scenes": ["a.json"], "levels": []})", "scenes.json: unknown key \"levels\""},
        {R"({"scenes": ["a.json", 2]})", "scenes.json: scene 1: expected a file name, got 2"},
        {R"({"scenes": ["a.json", "missing.json"]})", "scenes.json: scene 1: no scene file "},
    };
    test::ScratchDir dir;
    // a.json has to exist, or the rows that name it could fail for a missing file instead of for
    // their own mistake.
    dir.write("a.json", R"({"objects": []})");
    const auto good = dir.write("good.json", R"({"scenes": ["a.json"]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SceneList list;
        ASSERT_EQ(list.load(good), "") << "a good list first, to see a bad one clear it";
        std::string error = list.load(dir.write("scenes.json", c.text));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(list.count(), 0);
    }
}

TEST(SceneList, DrivesTheEngineSceneChanges) {
    Mower::reset();
    SceneList list;
    ASSERT_EQ(list.load(test::dataDir() / "scenes/scenes.json"), "");
    ComponentRegistry registry = test::testRegistry();
    Engine engine;
    engine.services().log.setEcho(false);
    // The list and the registry are declared before the engine and are therefore destroyed after
    // it.
    engine.setSceneList(list.count(), sceneListBuilder(list, registry, test::dataOptions()));

    engine.requestScene(1);
    ASSERT_TRUE(engine.frame(1.0f / 60)) << engine.error();
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "good");
    EXPECT_EQ(engine.scene()->index(), 1);
    // The eight are Tractor, Forward, Lone Patch and the five grid patches of good.json.
    EXPECT_EQ(Mower::starts, 8);

    engine.requestScene(2);
    EXPECT_FALSE(engine.frame(1.0f / 60));
    EXPECT_NE(engine.error().find("broken.json: object \"Tractor\": component Mower: field \"target\": no object or "
                                  "template named \"Barn\""),
              std::string::npos)
        << engine.error();
}

// The rules ask good.json (a level, index 1) for objects; the loading scene (index 0) lacks
// them all and is never asked.
struct LevelObjectsCase {
    const char* label;
    // Each rule holds a tag, a component type and the words for the message. An empty tag accepts
    // any object with the component; an empty type asks for the tag alone.
    std::vector<RequiredObject> required;
    const char* message;  // empty: the level loads
};

// With both tag and type given, just the first object carrying the tag is looked at. "UnknownType"
// fails on the rule itself, whatever the scene holds.
const LevelObjectsCase kLevelObjectsCases[] = {
    {"Met",
     {{"Player", "Mower", "the vehicle"}, {"MainCamera", "Camera", "the camera"}, {"", "Sprinkler", "the barn"}},
     ""},
    {"NoObjectWithTheTag",
     {{"Player", "", "the vehicle"}, {"UnlockPlace", "", "the gate's place"}},
     "scenes/good.json: no object is tagged \"UnlockPlace\"; a level needs the gate's place"},
    {"FirstTaggedLacksTheComponent",
     {{"MainCamera", "Mower", "the camera"}},
     "scenes/good.json: object \"Main Camera\": the first object tagged \"MainCamera\" has no Mower component; a "
     "level needs the camera"},
    {"NoObjectWithTheComponent",
     {{"", "Lifecycle", "the barn"}},
     "scenes/good.json: no object has a Lifecycle component; a level needs the barn"},
    {"UnknownType",
     {{"", "BarnScript", "the barn"}},
     "level objects: the barn asks for unknown component type \"BarnScript\""},
};

struct LevelObjects : ::testing::TestWithParam<LevelObjectsCase> {};

TEST_P(LevelObjects, AreCheckedForTheLevelsOfTheList) {
    const LevelObjectsCase& c = GetParam();
    Mower::reset();
    SceneList list;
    ASSERT_EQ(list.load(test::dataDir() / "scenes/scenes.json"), "");
    ComponentRegistry registry = test::testRegistry();
    LoadOptions options = test::dataOptions();
    options.levelObjects = c.required;
    Engine engine;
    engine.services().log.setEcho(false);
    engine.setSceneList(list.count(), sceneListBuilder(list, registry, options));

    engine.requestScene(1);
    const bool loaded = engine.frame(1.0f / 60);
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(loaded) << engine.error();
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_NE(engine.error().find(c.message), std::string::npos) << engine.error();
        // The rules are checked before load hooks run, so a refused level leaves the counter at
        // zero.
        EXPECT_EQ(Mower::loads, 0) << "no hook of a rejected level runs";
    }
    if (std::string_view(c.label) == "UnknownType") return;  // every scene is refused
    // The same engine goes on to load another scene after refusing one.
    engine.requestScene(0);
    EXPECT_TRUE(engine.frame(1.0f / 60)) << engine.error();
    // Index 1 and the same options are not enough to apply the rules: this load bypasses the
    // list's builder, so the loading scene passes although it lacks the objects.
    EXPECT_TRUE(loadSceneFile(list.path(0), 1, engine.services(), registry, options)) << "a file outside the list";
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelObjects, ::testing::ValuesIn(kLevelObjectsCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace hr
