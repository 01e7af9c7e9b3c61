// A scene that extends another: the other's objects first, one set of names for both, and
// messages that name the file where the fault is.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

using test::Mower;

// The scene under test is always scenes/level.json; a test writes the files it extends into the
// same folder first. Only the test's component types are registered, and the load options are the
// defaults.
struct ExtendsFiles : ::testing::Test {
    test::ScratchDir dir;
    ComponentRegistry registry = test::testRegistry();
    Engine engine;

    ExtendsFiles() { engine.services().log.setEcho(false); }
    // Writes and loads in one step. A second call replaces level.json and leaves the base files as
    // they are, so one test can try many levels on the same bases.
    LoadResult load(const char* scene) {
        return loadSceneFile(dir.write("scenes/level.json", scene), 2, engine.services(), registry, {});
    }
};

TEST_F(ExtendsFiles, TheBaseObjectsComeFirstAndBothFilesShareNames) {
    // Barn targets Crate, which only level.json has, and Crate targets Barn in return. Both
    // resolve only if references are looked up once the objects of both files are known.
    dir.write("scenes/base.json", R"({"objects": [{"name": "Field"}, {"name": "Barn", "parent": "Field",
        "components": [{"type": "Mower", "target": "Crate"}]}]})");
    LoadResult r = load(R"({"extends": "base.json", "objects": [{"name": "Crate", "parent": "Field",
        "components": [{"type": "Mower", "target": "Barn"}]}]})");
    // ASSERT, because the lines below dereference the scene.
    ASSERT_TRUE(r) << r.error;
    Scene& s = *r.scene;
    EXPECT_EQ(s.name(), "level");
    // Copied into a vector to check the order by index: Field and Barn from the base, then Crate.
    const std::vector<SceneObject*> objects(s.objects().begin(), s.objects().end());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->name(), "Field");
    EXPECT_EQ(objects[2]->name(), "Crate");
    EXPECT_EQ(s.find("Crate")->parent(), s.find("Field")) << "a parent from the base";
    EXPECT_EQ(s.find("Crate")->getComponent<Mower>()->target.get(), s.find("Barn"));
    EXPECT_EQ(s.find("Barn")->getComponent<Mower>()->target.get(), s.find("Crate")) << "and the other way";
}

// A level states only what makes it itself: its parts change the base's objects by name, and a
// field left out keeps the base's value.
TEST_F(ExtendsFiles, PartsChangeTheBaseObjectsByName) {
    dir.write("scenes/base.json",
              R"({"objects": [{"name": "Field", "children": [{"name": "Shed", "position": [1, 0, 0]}]},
        {"name": "Barn", "parent": "Field", "position": [2, 0, 0], "components": [{"type": "Mower", "laps": 3, "target": "Field"}]}]})");
    // A part is named by its path through nested children: Shed is "Field/Shed", while Barn, which
    // only has a "parent" key, is plain "Barn".
    LoadResult r = load(R"({"extends": "base.json",
        "parts": {"Barn": {"tag": "Red", "components": [{"type": "Mower", "laps": 7}]}, "Field/Shed": {"position": [5, 0, 0]}},
        "objects": [{"name": "Crate"}]})");
    ASSERT_TRUE(r) << r.error;
    Scene& s = *r.scene;
    const Mower* mower = s.find("Barn")->getComponent<Mower>();
    EXPECT_EQ(mower->laps, 7);
    EXPECT_EQ(mower->target.get(), s.find("Field")) << "a field the part leaves out keeps the base's value";
    EXPECT_EQ(s.find("Barn")->tag(), "Red");
    EXPECT_EQ(s.find("Barn")->localPosition(), (Vec3{2, 0, 0}));
    // Replaced, not added to: the base's 1 and the part's 5 would give 6.
    EXPECT_EQ(s.find("Shed")->localPosition(), (Vec3{5, 0, 0}));
    std::vector<Mower*> mowers;
    // getComponent returns a single component and would hide a second Mower, so all are collected.
    s.find("Barn")->getComponents(mowers);
    EXPECT_EQ(mowers.size(), 1u) << "the part sets the base's component, it adds none";
}

// The base's legend serves the grids of every level that extends it; a level's legend and a
// grid's own go over it, character by character.
TEST_F(ExtendsFiles, GridsUseTheLegendOfTheBaseWithTheLevelsAndTheirOwnOverIt) {
    dir.write("scenes/base.json", R"({"legend": {"G": {"tag": "Grass"}, "F": {"tag": "Fire"}, "R": {"tag": "Rock"}},
        "objects": [{"grid": {"name": "B", "spacing": [1, 1], "rows": ["GR"]}}]})");
    // Cells are named by grid, row and column, from 0. In "GFR", G comes from the base (Grass), F
    // from the grid's own legend (Ash over Fire) and R from the level's (Stone over Rock). The dot
    // in "G.R" takes up column 1 but makes no object.
    LoadResult r = load(R"({"extends": "base.json", "legend": {"R": {"tag": "Stone"}},
        "objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GFR", "G.R"], "legend": {"F": {"tag": "Ash"}}}}]})");
    ASSERT_TRUE(r) << r.error;
    Scene& s = *r.scene;
    EXPECT_EQ(s.find("B_0_1")->tag(), "Rock") << "the base's grids keep the base's legend";
    EXPECT_EQ(s.find("P_0_0")->tag(), "Grass");
    EXPECT_EQ(s.find("P_0_1")->tag(), "Ash") << "the grid's own entry first";
    EXPECT_EQ(s.find("P_0_2")->tag(), "Stone") << "then the level's";
    EXPECT_EQ(s.find("P_1_1"), nullptr);
}

TEST_F(ExtendsFiles, BadExtensionsAreRefusedNamingTheFileAtFault) {
    dir.write("scenes/base.json", R"({"objects": [{"name": "Barn", "components": [{"type": "Mower", "laps": "x"}]}]})");
    // Extends level.json, the file that load writes, so the row that extends loop.json closes a
    // circle. loop.json is blamed, as its "extends" leads back.
    dir.write("scenes/loop.json", R"({"extends": "level.json", "objects": []})");
    dir.write("scenes/named.json", R"({"objects": [{"name": "Barn"}]})");
    // Makes scenes/sub exist as a folder, so "extends": "sub" finds something that is not a file.
    dir.write("scenes/sub/x.json", "{}");
    struct Case {
        const char* scene;
        const char* file;  // the file the message starts with
        const char* fragment;
    };
    // named.json is a good base, so rows using it put the fault in the level: a second Barn, a
    // part or a legend. Parts reach the base's objects only, which is why "Crate" is refused
    // though the level itself has one.
    const Case cases[] = {
        {R"({"extends": 3, "objects": []})", "level.json", "\"extends\": expected a scene file name, got 3"},
        {R"({"extends": "ghost.json", "objects": []})", "level.json", "\"extends\": ghost.json was not found in /"},
        {R"({"extends": "sub", "objects": []})", "level.json", "scenes/sub is no scene file"},
        {R"({"extends": "level.json", "objects": []})", "level.json", "extends this file again"},
        {R"({"extends": "loop.json", "objects": []})", "loop.json", "level.json extends this file again"},
        {R"({"extends": "base.json", "objects": []})", "base.json",
         "object \"Barn\": component Mower: field \"laps\": expected a 32-bit integer"},
        {R"({"extends": "named.json", "objects": [{"name": "Barn"}]})", "level.json",
         "object \"Barn\": duplicate object name"},
        {R"({"parts": {"Barn": {}}, "objects": []})", "level.json", "and it extends none"},
        {R"({"extends": "named.json", "parts": {"Crate": {}}, "objects": [{"name": "Crate"}]})", "level.json",
         "part \"Crate\": no object of that name"},
        {R"({"extends": "named.json", "parts": {"Barn/Door": {}}, "objects": []})", "level.json",
         "part \"Barn/Door\": no object of that name"},
        {R"({"extends": "named.json", "parts": {"Barn": {"name": "Shed"}}, "objects": []})", "level.json",
         "part \"Barn\""},
        {R"({"extends": "named.json", "legend": {"GG": {}}, "objects": []})", "level.json",
         "legend \"GG\": legend keys are single characters"},
        {R"({"extends": "named.json", "legend": {"G": {}}, "objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GX"]}}]})",
         "level.json", "'X' is not in the legend (of the grid or its scene)"},
    };
    for (const Case& c : cases) {
        LoadResult r = load(c.scene);
        EXPECT_FALSE(r.scene) << c.scene;
        // A prefix test on the whole path, since which file gets blamed is half of what a row
        // checks.
        EXPECT_EQ(r.error.rfind((dir.path / "scenes" / c.file).generic_string(), 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    // The folder searched, in full: the naming file's own.
    const std::string searched = std::filesystem::absolute(dir.path / "scenes").generic_string();
    // The table can hold only the first slash of this path, as the folder is known at run time.
    EXPECT_TRUE(load(R"({"extends": "ghost.json", "objects": []})").error.ends_with(" not found in " + searched));
}

// A level's parts set fields on its base's objects: a value they set wrong is the level's
// fault, a value the base holds the base's, whichever file's entry made the component.
TEST_F(ExtendsFiles, AValueAtFaultIsNamedAgainstTheFileThatSetIt) {
    struct Case {
        const char* base;
        const char* level;
        const char* file;
    };
    // The value that stands decides. Row one goes from 1 to -1, set by the level. In row two the
    // level sets only laps, so the base's -1 stands. In row three -2 covers -1, so the level is
    // blamed though both are wrong.
    const Case cases[] = {
        {R"({"type": "Mower", "speed": 1})", R"({"type": "Mower", "speed": -1})", "level.json"},
        {R"({"type": "Mower", "speed": -1})", R"({"type": "Mower", "laps": 3})", "base.json"},
        {R"({"type": "Mower", "speed": -1})", R"({"type": "Mower", "speed": -2})", "level.json"},
    };
    for (const Case& c : cases) {
        // Written anew each round, before load reads it by way of level.json.
        dir.write("scenes/base.json",
                  std::string(R"({"objects": [{"name": "Barn", "components": [)") + c.base + "]}]}");
        // The joined string is a temporary that lives until the whole statement ends, so the
        // pointer from c_str() holds for the length of the call.
        LoadResult r = load((std::string(R"({"extends": "base.json", "parts": {"Barn": {"components": [)") + c.level +
                             "]}}, \"objects\": []}")
                                .c_str());
        EXPECT_FALSE(r.scene) << c.level;
        // Compared whole, not by fragment, so nothing may come before the path or after the rule.
        EXPECT_EQ(r.error, (dir.path / "scenes" / c.file).generic_string() +
                               ": object \"Barn\": component Mower: field \"speed\": must not be negative");
    }
}

}  // namespace
}  // namespace hr
