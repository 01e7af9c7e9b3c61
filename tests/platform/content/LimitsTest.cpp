// Files that would overflow the stack, fill the memory or sneak an infinity in: each is refused
// with one short message naming the file.
#include <gtest/gtest.h>

#include <functional>

#include "TestComponents.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

// Builds a chain in which each object is the one child of the object before it. Depth 2 gives
// {"objects": [{"name": "c0", "children": [{"name": "c1"}]}]}: the first loop opens the inner
// levels, the second closes them, and the last line closes c0, the list and the file. Loops
// instead of recursion mean that a depth of 20,000 costs the test itself no stack.
std::string nestedChildren(int depth) {
    std::string s = "{\"objects\": [{\"name\": \"c0\"";
    for (int i = 1; i < depth; ++i) s += ", \"children\": [{\"name\": \"c" + std::to_string(i) + "\"";
    for (int i = 1; i < depth; ++i) s += "}]";
    return s + "}]}";
}

// o1 under o0, o2 under o1, ...: `objects - 1` parents above the last one.
std::string parentChain(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        s += i ? ", " : "";
        s += "{\"name\": \"o" + std::to_string(i) + "\"";
        if (i) s += ", \"parent\": \"o" + std::to_string(i - 1) + "\"";
        s += "}";
    }
    return s + "]}";
}

// `extra` goes in just before each closing brace, so it must bring its own leading comma: with ",
// \"template\": \"Four\"" the first entry becomes {"name": "o0", "template": "Four"}.
std::string objects(int count, const std::string& extra = "") {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < count; ++i) s += (i ? ", " : "") + ("{\"name\": \"o" + std::to_string(i) + "\"" + extra + "}");
    return s + "]}";
}

// `laps` is pasted in as raw JSON, so a string value has to come with its quotes on.
std::string mowerWithLaps(const std::string& laps) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Mower", "laps": )" + laps + "}]}]}";
}

struct LimitCase {
    const char* label;
    // A function, so the huge texts are built while their own case runs and not when the table is
    // initialised.
    std::function<std::string()> scene;
    const char* message;  // a fragment of the one message; empty: the scene loads
    std::function<void(ContentLimits&)> limits = [](ContentLimits&) {};
};

// Beside the scenes: a template of four objects (about 120 bytes of text).
constexpr const char* kFourObjects = R"({"children": [{"name": "a"}, {"name": "b", "children": [{"name": "c"}]}]})";

// The nesting limit counts lists as well as objects: the file is level 1, "objects" 2 and c0 3, so
// object number k stands at 3 + 2k. c30 is at 63, its list of children at 64, and c31 would be at
// 65, which leaves "c30" as the last name read. With parents, o64 ends a chain of 65 objects with
// 64 above it and still loads.
const LimitCase kLimitCases[] = {
    {"TwentyThousandNestedChildren", [] { return nestedChildren(20'000); },
     "bad.json: nested more than 64 levels deep (after \"name\": \"c30\")"},
    {"WrongValueNestedDeep", [] { return mowerWithLaps(std::string(200'000, '[') + std::string(200'000, ']')); },
     "bad.json: nested more than 64 levels deep (after \"name\": \"A\")"},
    {"ChainOfParentsAtTheLimit", [] { return parentChain(65); }, ""},
    {"ChainOfParentsPastTheLimit", [] { return parentChain(66); },
     "bad.json: object \"o65\": has 65 parents above it; at most 64 are allowed"},
    {"LongValueIsQuotedShort", [] { return mowerWithLaps("\"" + std::string(100'000, 'x') + "\""); },
     "field \"laps\": expected a 32-bit integer, got \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
    {"LongNameIsQuotedShort",
     [] { return R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(100'000, 'T') + "\"}]}]}"; },
     "object \"A\": unknown component type \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT...\""},
    {"FileTooLarge", [] { return objects(100); }, "bad.json: larger than 1000 bytes",
     [](ContentLimits& l) { l.sceneFileBytes = 1000; }},
    {"TemplateFileTooLarge", [] { return R"({"objects": [{"template": "Four"}]})"; },
     "templates/Four.json: larger than 50 bytes", [](ContentLimits& l) { l.templateFileBytes = 50; }},
    {"TooManyObjects", [] { return objects(11); }, "object \"o10\": the scene would hold more than 10 objects",
     [](ContentLimits& l) { l.sceneObjects = 10; }},
    // Refused before the third copy is made: it would bring the scene to twelve.
    {"TooManyTemplateCopies", [] { return objects(3, ", \"template\": \"Four\""); },
     "object \"o2\": the scene would hold more than 10 objects", [](ContentLimits& l) { l.sceneObjects = 10; }},
    {"GridTooLarge",
     [] {
         // Six G and five G make the eleven cells of the message; the '.' is not counted.
         return R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GGGGGG", "GGGGG."], "legend": {"G": {}}}}]})";
     },
     "grid \"P\": 11 cells, more than the 10 objects a scene may hold", [](ContentLimits& l) { l.sceneObjects = 10; }},
    {"TemplateCopiedTooOften", [] { return objects(8, ", \"template\": \"Four\""); },
     "template uses and grid cells copy more than 500 bytes of content", [](ContentLimits& l) { l.copiedBytes = 500; }},
    {"GridCellsCopyTooMuch",
     [] {
         // Ten cells each copy the legend's entry, so a short file still passes the limit of 100
         // copied bytes.
         return R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GGGGGGGGGG"], "legend": {"G": {"tag": "Grass"}}}}]})";
     },
     "template uses and grid cells copy more than 100 bytes", [](ContentLimits& l) { l.copiedBytes = 100; }},
};

// gtest makes a new fixture for each case, so neither files nor engine state carry over from one
// to the next.
struct Limits : ::testing::TestWithParam<LimitCase> {
    test::ScratchDir dir;
    Engine engine;
    Limits() { engine.services().log.setEcho(false); }
};

TEST_P(Limits, AreKeptWithOneShortMessage) {
    const LimitCase& c = GetParam();
    dir.write("templates/Four.json", kFourObjects);
    LoadOptions options;
    options.templatesDir = dir.path / "templates";
    // A case changes just the limit it is about; the others keep the defaults of LoadOptions.
    c.limits(options.limits);
    LoadResult r =
        loadSceneFile(dir.write("scenes/bad.json", c.scene()), 1, engine.services(), test::testRegistry(), options);
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(r) << r.error;
        return;
    }
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << "message: " << r.error;
    // The bound catches a message that quotes one of the 100,000 character values whole.
    EXPECT_LT(r.error.size(), 300u) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, Limits, ::testing::ValuesIn(kLimitCases),
                         [](const auto& p) { return std::string(p.param.label); });

// A device never ends and a FIFO may never open: only regular files are read.
TEST(LimitsOfFiles, EndlessFileIsRefusedAsNoRegularFile) {
    Engine engine;
    LoadResult r = loadSceneFile("/dev/zero", 1, engine.services(), test::testRegistry(), LoadOptions{});
    EXPECT_FALSE(r.scene);
    EXPECT_EQ(r.error, "/dev/zero: not a regular file");
}

}  // namespace
}  // namespace hr
