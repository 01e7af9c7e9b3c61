/*
 * Loads scene lists from JSON and looks up their scenes by index, then checks that a bad list is
 * refused with a message and leaves no scenes behind. The last test hands a list to the engine
 * through a scene builder: a requested index is built during the next frame, and a scene that
 * fails to load makes that frame fail with the loader's message.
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
    // The file name in the list is taken relative to the folder of the list itself.
    EXPECT_EQ(list.path(1), test::dataDir() / "scenes/good.json");
}

TEST(SceneList, BadListsAreRejected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Scene numbers in the messages count from 0, so "scene 1" is the second entry. In the first
    // case column 22 is the closing bracket right after the trailing comma.
    const Case cases[] = {
        {"{\"scenes\": [\"a.json\",]}", "scenes.json: malformed JSON at line 1, column 22"},
        {R"(["a.json"])", "scenes.json: expected an object with a \"scenes\" list"},
        {R"({"scenes": []})", "scenes.json: \"scenes\": expected a non-empty list of scene files"},
        {R"({"scenes": ["a.json"], "levels": []})", "scenes.json: unknown key \"levels\""},
        {R"({"scenes": ["a.json", 2]})", "scenes.json: scene 1: expected a file name, got 2"},
        {R"({"scenes": ["a.json", "missing.json"]})", "scenes.json: scene 1: no scene file "},
    };
    test::ScratchDir dir;
    // The file a.json exists, so missing.json is the only fault in the last case.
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
    // The start counter belongs to the class, not to a scene, so counts from other tests must be
    // cleared before 8 can be expected.
    Mower::reset();
    SceneList list;
    ASSERT_EQ(list.load(test::dataDir() / "scenes/scenes.json"), "");
    ComponentRegistry registry = test::testRegistry();
    Engine engine;
    engine.services().log.setEcho(false);
    engine.setSceneList(list.count(), sceneListBuilder(list, registry, test::dataOptions()));

    engine.requestScene(1);
    ASSERT_TRUE(engine.frame(1.0f / 60)) << engine.error();
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "good");
    EXPECT_EQ(engine.scene()->index(), 1);
    EXPECT_EQ(Mower::starts, 8);

    // Index 2 is broken.json, whose Tractor targets a Barn that does not exist.
    engine.requestScene(2);
    EXPECT_FALSE(engine.frame(1.0f / 60));
    EXPECT_NE(engine.error().find("broken.json: object \"Tractor\": component Mower: field \"target\": no object or "
                                  "template named \"Barn\""),
              std::string::npos)
        << engine.error();
}

}  // namespace
}  // namespace hr
