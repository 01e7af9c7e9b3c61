// A scene that extends another: the other's objects first, one set of names for both, and
// messages that name the file where the fault is.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

using test::Mower;

// Gives each test its own folder, registry and engine.
struct ExtendsFiles : ::testing::Test {
    test::ScratchDir dir;
    ComponentRegistry registry = test::testRegistry();
    Engine engine;

    ExtendsFiles() { engine.services().log.setEcho(false); }
    // Writes the text as level.json beside the files a test has put in scenes/, then loads it.
    // Each call replaces the previous level.json, so a loop of cases can share the same base
    // files.
    LoadResult load(const char* scene) {
        return loadSceneFile(dir.write("scenes/level.json", scene), 2, engine.services(), registry, {});
    }
};

TEST_F(ExtendsFiles, TheBaseObjectsComeFirstAndBothFilesShareNames) {
    // Barn targets Crate, which only the extending file defines, so the base cannot be resolved on
    // its own.
    dir.write("scenes/base.json", R"({"objects": [{"name": "Field"}, {"name": "Barn", "parent": "Field",
        "components": [{"type": "Mower", "target": "Crate"}]}]})");
    LoadResult r = load(R"({"extends": "base.json", "objects": [{"name": "Crate", "parent": "Field",
        "components": [{"type": "Mower", "target": "Barn"}]}]})");
    ASSERT_TRUE(r) << r.error;
    Scene& s = *r.scene;
    // The scene is named after the file that was loaded, not after its base.
    EXPECT_EQ(s.name(), "level");
    ASSERT_EQ(s.objects().size(), 3u);
    EXPECT_EQ(s.objects()[0]->name(), "Field");
    EXPECT_EQ(s.objects()[2]->name(), "Crate");
    EXPECT_EQ(s.find("Crate")->parent(), s.find("Field")) << "a parent from the base";
    EXPECT_EQ(s.find("Crate")->getComponent<Mower>()->target.get(), s.find("Barn"));
    EXPECT_EQ(s.find("Barn")->getComponent<Mower>()->target.get(), s.find("Crate")) << "and the other way";
}

TEST_F(ExtendsFiles, BadExtensionsAreRefusedNamingTheFileAtFault) {
    // Three bases: one with a bad field, one that extends level.json back, and one that is sound
    // by itself but clashes with a level that also has a Barn.
    dir.write("scenes/base.json", R"({"objects": [{"name": "Barn", "components": [{"type": "Mower", "laps": "x"}]}]})");
    dir.write("scenes/loop.json", R"({"extends": "level.json", "objects": []})");
    dir.write("scenes/named.json", R"({"objects": [{"name": "Barn"}]})");
    struct Case {
        const char* scene;
        const char* file;  // the file the message starts with
        const char* fragment;
    };
    // The blame follows the fault: a missing base is reported under its own name, a loop under the
    // file whose "extends" closes it (level.json when it names itself, loop.json when the two name
    // each other), and a duplicate under level.json, because the base's objects were there first.
    const Case cases[] = {
        {R"({"extends": 3, "objects": []})", "level.json", "\"extends\": expected a scene file name, got 3"},
        {R"({"extends": "ghost.json", "objects": []})", "ghost.json", "cannot read the file"},
        {R"({"extends": "level.json", "objects": []})", "level.json", "extends this file again"},
        {R"({"extends": "loop.json", "objects": []})", "loop.json", "level.json extends this file again"},
        {R"({"extends": "base.json", "objects": []})", "base.json",
         "object \"Barn\": component Mower: field \"laps\": expected a 32-bit integer"},
        {R"({"extends": "named.json", "objects": [{"name": "Barn"}]})", "level.json",
         "object \"Barn\": duplicate object name"},
    };
    for (const Case& c : cases) {
        LoadResult r = load(c.scene);
        EXPECT_FALSE(r.scene) << c.scene;
        // Searching backwards from position 0 can only match at the very start, so 0 means the
        // message begins with the full path of the file at fault.
        EXPECT_EQ(r.error.rfind((dir.path / "scenes" / c.file).generic_string(), 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace hr
