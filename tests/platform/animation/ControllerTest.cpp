/*
 * Feeds controller text to the parser and checks what comes back: states with their tracks and
 * keys, or one message that says where the fault is and what it is. A second group points a
 * library at the game's own animation folder, so a content file that is broken or lacks a state
 * the tests name fails here. The last test covers the size limit on files. The validate calls
 * answer with text, and an empty string means no problem.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationLibrary.h"

namespace hr {
namespace {

using nlohmann::json;

// Read as a file's text is, the JSON checks included.
std::string parseError(const std::string& text) {
    AnimationLibrary::Entry e = AnimationLibrary::parse(text, "Test", "Test.json");
    // Checked on each use: a result has either a controller or an error, never both and never
    // neither.
    EXPECT_EQ(e.controller == nullptr, !e.error.empty());
    return e.error;
}

TEST(AnimationController, ReadsStatesTracksAndKeys) {
    std::string error;
    auto c = AnimationController::parse(json::parse(R"({"states": {
        "Hop": {"loop": true, "tracks": [
            {"path": "Body/Head", "position": [[0, 0, 0, 0], [0.5, 0, 1, 0]]},
            {"scale": [[0, 1, 1, 1], [0.25, 1, 2, 1]]}]}}})"),
                                        "Villager", "Villager.json", error);
    ASSERT_TRUE(c) << error;
    const AnimationState* hop = c->find("Hop");
    ASSERT_TRUE(hop);
    EXPECT_TRUE(hop->loop);
    // Hop gives no length. Its tracks end at 0.5 s and 0.25 s, and the later one counts.
    EXPECT_FLOAT_EQ(hop->length, 0.5f) << "length defaults to the last key";
    ASSERT_EQ(hop->tracks.size(), 2u);
    EXPECT_EQ(hop->tracks[0].path, "Body/Head");
    // A track without "path" gets an empty one, which stands for the object that carries the
    // animator.
    EXPECT_EQ(hop->tracks[1].path, "");
    EXPECT_EQ(c->find("Jump"), nullptr);
}

// Worked case: 0.2 lies halfway between the keys at 0.1 and 0.3, so the value is half of (2, 4,
// -2), which is (1, 2, -1). Before the first key and after the last there is nothing to extend:
// time 0 gives the first value and time 9 the last.
TEST(AnimationController, SampleIsLinearAndHoldsOutsideTheKeys) {
    std::vector<AnimationKey> keys{{0.1f, {0, 0, 0}}, {0.3f, {2, 4, -2}}, {0.5f, {2, 0, 0}}};
    struct Case {
        float t;
        Vec3 v;
    } cases[] = {{0, {0, 0, 0}},     {0.1f, {0, 0, 0}}, {0.2f, {1, 2, -1}}, {0.3f, {2, 4, -2}},
                 {0.4f, {2, 2, -1}}, {0.5f, {2, 0, 0}}, {9, {2, 0, 0}}};
    for (const Case& c : cases) {
        Vec3 got = AnimationTrack::sample(keys, c.t);
        EXPECT_NEAR(got.x, c.v.x, 1e-5f) << c.t;
        EXPECT_NEAR(got.y, c.v.y, 1e-5f) << c.t;
        EXPECT_NEAR(got.z, c.v.z, 1e-5f) << c.t;
    }
}

// Whole messages are compared, so a change of wording must be made here too. Tracks and keys are
// counted from 1. The three large numbers fail at different places: 1e999 fits no number type and
// is refused as JSON, with line and column, while 1e39 and 5e38 are readable numbers beyond the
// float range and are refused with the name of the state. Equal key times are refused as well as
// falling ones, since they leave no span to interpolate over.
TEST(AnimationController, MalformedContentIsRefusedWithWhereAndWhat) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"states": {}})", "Test.json: needs a non-empty \"states\" object"},
        {R"({"states": {"A": {"loop": true, "loop": false}}})", "Test.json: key \"loop\" appears twice in one object"},
        {R"({"states": {"A": {"tracks": [{"scale": [[0, 1, 1e39, 1]]}]}}})",
         "Test.json: state \"A\", track 1 scale key 1: [0,1,1e+39,1] holds a number out of range (numbers are "
         "within +-3.4e38)"},
        {R"({"states": {"A": {"length": 1e999, "tracks": [{"scale": [[0, 1, 1, 1]]}]}}})",
         "Test.json: malformed JSON at line 1, column 29: a number too large for any number type"},
        {R"({"states": {"A": {"length": 5e38, "tracks": [{"scale": [[0, 1, 1, 1]]}]}}})",
         "Test.json: state \"A\": \"length\" must be a number within +-3.4e38"},
        {"{\"states\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
         "Test.json: nested more than 64 levels deep"},
        {R"({"stats": {}})", "Test.json: unknown entry \"stats\""},
        {R"({"states": {"A": {"tracks": []}}})", "Test.json: state \"A\": needs a non-empty \"tracks\" list"},
        {R"({"states": {"A": {"tracks": [{"scael": [[0, 1, 1, 1]]}]}}})",
         "Test.json: state \"A\", track 1: unknown entry \"scael\""},
        {R"({"states": {"A": {"tracks": [{"path": "x"}]}}})",
         "Test.json: state \"A\", track 1: needs position, rotation or scale keys"},
        {R"({"states": {"A": {"tracks": [{"scale": [[0, 1, 1]]}]}}})",
         "Test.json: state \"A\", track 1 scale key 1: expected [time, x, y, z], got [0,1,1]"},
        {R"({"states": {"A": {"tracks": [{"scale": [[0, 1, 1, 1], [0.2, 1, 1, 1], [0.2, 1, 0, 1]]}]}}})",
         "Test.json: state \"A\", track 1 scale key 3: times must increase"},
        {R"({"states": {"A": {"tracks": [{"rotation": [[-1, 0, 0, 0]]}]}}})",
         "Test.json: state \"A\", track 1 rotation key 1: time is negative"},
        {R"({"states": {"A": {"length": 0.1, "tracks": [{"scale": [[0, 1, 1, 1], [0.3, 1, 1, 1]]}]}}})",
         "Test.json: state \"A\": \"length\" is shorter than its last key"},
        {R"({"states": {"A": {"tracks": [{"scale": [[0, 1, 1, 1]]}]}}})",
         "Test.json: state \"A\": lasts no time (give \"length\" or keys after 0)"},
        {R"({"states": {"A": {"loop": "yes", "tracks": [{"scale": [[0, 1, 1, 1]]}]}}})",
         "Test.json: state \"A\": \"loop\" must be true or false"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseError(c.text), c.message) << c.text;
}

// Uses a library of its own rather than the shared one, so controllers added by other tests cannot
// stand in for a file that is absent.
struct ContentLibrary : ::testing::Test {
    AnimationLibrary library;
    void SetUp() override { library.setDirectory(std::filesystem::path(HR_SOURCE_DIR) / "content/animations"); }
};

TEST_F(ContentLibrary, TheGamesStatesAreThere) {
    // Controller and state names must match the content files letter for letter, odd spellings
    // included.
    const std::pair<const char*, const char*> states[] = {
        {"RedGrass", "RedGrassAnim"}, {"Mushroom", "MushroonAnim"}, {"Barn", "BarnAnim"},
        {"Pickup", "Pickup"},         {"Villager", "Victory Idle"}, {"Bridge", "NewLevelBridgeAnim"},
    };
    for (auto [controller, state] : states) EXPECT_EQ(library.validateState(controller, state), "") << state;
    auto villager = library.get("Villager");
    // An assertion, because the next line goes through the pointer and a null one would end the
    // whole test run.
    ASSERT_TRUE(villager);
    EXPECT_TRUE(villager->find("Victory Idle")->loop);
    EXPECT_FALSE(library.get("RedGrass")->find("RedGrassAnim")->loop);
}

TEST_F(ContentLibrary, EveryControllerFileIsValid) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(library.directory())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // The controller's name is the file name without its extension.
        EXPECT_EQ(library.validateController(entry.path().stem().string()), "") << entry.path();
    }
    // Without a count the loop would pass on an empty folder. Six is the number of controllers
    // named in the test above.
    EXPECT_GE(files, 6);
}

TEST_F(ContentLibrary, UnknownStateOrControllerIsAClearError) {
    EXPECT_EQ(library.validateState("Barn", "BarnDance"), "animation controller \"Barn\" has no state \"BarnDance\"");
    std::string missing = library.validateState("Windmill", "Spin");
    EXPECT_NE(missing.find("Windmill.json: no such animation controller file"), std::string::npos) << missing;
    // Barn itself is a valid controller, so it is the path in the name that has to be refused.
    EXPECT_NE(library.validateController("../Barn"), "") << "names stay inside the folder";
}

TEST(AnimationLibraryFiles, AFileLargerThanTheLimitIsRefusedUnread) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("hr-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // One byte over the limit, and all spaces: had the text reached the parser, the error would
    // speak of JSON and not of size. The stream is a temporary, so the file is written and closed
    // by the end of this statement.
    std::ofstream(dir / "Huge.json") << std::string(AnimationLibrary::kAnimationFileBytes + 1, ' ');
    AnimationLibrary library;
    library.setDirectory(dir);
    EXPECT_EQ(library.validateController("Huge"),
              (dir / "Huge.json").string() + ": larger than 1048576 bytes, the limit for this kind of file");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hr
