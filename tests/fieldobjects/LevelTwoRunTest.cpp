// Level 2 as a player meets it: the crate puzzle dragged by pointer on the main menu, and a
// drive over its pads that sends the gold onto the cart, puts the turbo preset on the vehicle
// and flies the gold into the bridge, which comes down.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

Vec3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Plays level 2 with a script from tests/fieldobjects/data; the watched values by tenths of a
// second.
std::map<int, nlohmann::json> playLevelTwo(const std::string& script, const char* seconds,
                                           const std::vector<std::string>& watches) {
    // The added l turns gold-level2.json into gold-level2.jsonl, one trace file per script with a
    // JSON record on each line.
    const auto trace = test::tempPath(script + "l");
    std::vector<std::string> args = {
        "--headless",
        "--scene-file",
        test::meadowFile(true),
        "--as-index",
        "2",
        "--seconds",
        seconds,
        "--trace",
        trace.string(),
        "--script",
        (std::filesystem::path(HR_SOURCE_DIR) / "tests" / "fieldobjects" / "data" / script).string()};
    // The runner is given one name per --watch, so the flag is repeated for each.
    for (const std::string& w : watches) args.insert(args.end(), {"--watch", w});
    auto r = test::run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::map<int, nlohmann::json> at;
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // Rounds to the nearest tenth: 3.58 s and 3.63 s both become 36, and the later record
        // replaces the earlier. Records with no watched values are skipped.
        if (j.contains("watch")) at[static_cast<int>(std::lround(j["t"].get<double>() * 10))] = j["watch"];
    }
    return at;
}

TEST(DragRun, ACrateDraggedOntoItsSlotStaysThere) {
    auto at = playLevelTwo("drag-level2.json", "5",
                           {"object:Red Crate", "object:Blue Crate", "field:ObjectDrag.itsdragging"});
    ASSERT_FALSE(at.empty());
    // Indexing a tenth the trace lacks adds an empty entry; vec then throws on the null position,
    // so a gap fails the test instead of passing as zeros.
    auto red = [&](int tenth) { return vec(at[tenth]["object:Red Crate"]["position"]); };
    auto blue = [&](int tenth) { return vec(at[tenth]["object:Blue Crate"]["position"]); };
    EXPECT_TRUE(at[36]["field:ObjectDrag.itsdragging"].get<bool>()) << "the red crate is held while the finger is down";
    EXPECT_LT(red(36).x, 6) << "it followed the finger";
    // Tenth 50 is the end of the 5 s run; a last record at 4.98 s would round to it as well.
    EXPECT_NEAR((red(50) - Vec3{5.4f, 0.4f, -10}).length(), 0, 1e-3f) << "snapped onto the red slot";
    EXPECT_LT(blue(44).x, 6) << "the blue crate was carried over the red slot";
    EXPECT_NEAR((blue(50) - Vec3{7.5f, 0.4f, -10}).length(), 0, 1e-3f) << "a slot of another colour sends it home";
}

TEST(GoldRun, PadsSendTheGoldToTheCartThenIntoTheBridge) {
    auto at =
        playLevelTwo("gold-level2.json", "16", {"object:Gold 1", "object:Bridge", "field:PlayerScript.inimovespeed"});
    ASSERT_FALSE(at.empty());
    const Vec3 cart{-2, 0.75f, 11.5f};
    // Tenth 100 is 10 s in, before the turbo pad and the gold pad, and gives the place the gold is
    // sent from.
    EXPECT_NEAR((vec(at[100]["object:Gold 1"]["position"]) - Vec3{2.4f, 0.06f, 7.4f}).length(), 0, 1e-3f);
    EXPECT_EQ(at[100]["field:PlayerScript.inimovespeed"], 150)
        << "the speed it returns to off the grass, before the turbo pad";
    EXPECT_EQ(at[110]["field:PlayerScript.inimovespeed"], 300) << "the turbo pad";
    EXPECT_NEAR((vec(at[130]["object:Gold 1"]["position"]) - cart).length(), 0, 1e-3f) << "the gold pad";
    // The first rotation value is the angle about x in degrees; 280 is the same as -80, so the
    // bridge stands 80 degrees from its lowered pose at 0.
    EXPECT_NEAR(at[130]["object:Bridge"]["rotation"][0].get<double>(), 280, 1e-2) << "raised until the gold comes";
    EXPECT_NEAR(at[160]["object:Bridge"]["rotation"][0].get<double>(), 0, 1e-2) << "down";
    EXPECT_NEAR((vec(at[160]["object:Gold 1"]["position"]) - Vec3{3, 1.05f, 13.4f}).length(), 0, 1e-3f)
        << "inside the bridge";
    // Still watched at zero scale: the gold shrinks away without being destroyed.
    EXPECT_EQ(vec(at[160]["object:Gold 1"]["scale"]), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace hr
