// Level 2 as a player meets it: the crate puzzle dragged by pointer on the main menu, and a
// drive over its pads that sends the gold onto the cart, puts the turbo preset on the vehicle
// and flies the gold into the bridge, which comes down.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <map>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

Vec3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

TEST(DragRun, ACrateDraggedOntoItsSlotStaysThere) {
    const auto trace = test::tempPath("drag-run.jsonl");
    const auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "fieldobjects" / "data" / "drag-level2.json";
    auto r = test::run({"--headless", "--scene", "2", "--seconds", "5", "--script", script.string(), "--trace",
                        trace.string(), "--watch", "object:Red Crate", "--watch", "object:Blue Crate", "--watch",
                        "field:ObjectDrag.itsdragging"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Vec3 redSlot{1, 0.4f, -10}, blueHome{6.6f, 0.4f, -10};
    Vec3 redMidway{}, blueMidway{}, red{}, blue{};
    bool held = false;
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (!j.contains("watch")) continue;
        const double t = j["t"].get<double>();
        red = vec(j["watch"]["object:Red Crate"]["position"]);
        blue = vec(j["watch"]["object:Blue Crate"]["position"]);
        if (t > 3.6 && t < 3.62) {
            redMidway = red;
            held = j["watch"]["field:ObjectDrag.itsdragging"].get<bool>();
        }
        if (t > 4.4 && t < 4.42) blueMidway = blue;
    }
    EXPECT_TRUE(held) << "the red crate is held while the finger is down";
    EXPECT_LT(redMidway.x, 4) << "it followed the finger";
    EXPECT_NEAR((red - redSlot).length(), 0, 1e-3f) << "snapped onto the red slot";
    EXPECT_LT(blueMidway.x, 2) << "the blue crate was carried over the red slot";
    EXPECT_NEAR((blue - blueHome).length(), 0, 1e-3f) << "a slot of another colour sends it home";
}

TEST(GoldRun, PadsSendTheGoldToTheCartThenIntoTheBridge) {
    const auto trace = test::tempPath("gold-run.jsonl");
    const auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "fieldobjects" / "data" / "gold-level2.json";
    auto r = test::run({"--headless", "--scene", "2", "--seconds", "16", "--script", script.string(), "--trace",
                        trace.string(), "--watch", "object:Gold 1", "--watch", "object:Bridge", "--watch",
                        "field:PlayerScript.movespeed"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::map<int, nlohmann::json> at;  // by tenths of a second
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("watch")) at[static_cast<int>(std::lround(j["t"].get<double>() * 10))] = j["watch"];
    }
    const Vec3 cart{-3, 0.75f, -2.5f};
    EXPECT_NEAR((vec(at[70]["object:Gold 1"]["position"]) - Vec3{6.4f, 0.06f, -3.1f}).length(), 0, 1e-3f);
    EXPECT_NEAR((vec(at[100]["object:Gold 1"]["position"]) - cart).length(), 0, 1e-3f) << "the gold pad";
    EXPECT_EQ(at[100]["field:PlayerScript.movespeed"], 150);
    EXPECT_EQ(at[110]["field:PlayerScript.movespeed"], 300) << "the turbo pad";
    EXPECT_NEAR(at[140]["object:Bridge"]["rotation"][0].get<double>(), 280, 1e-2) << "raised until the gold comes";
    EXPECT_NEAR(at[160]["object:Bridge"]["rotation"][0].get<double>(), 0, 1e-2) << "down";
    EXPECT_NEAR((vec(at[160]["object:Gold 1"]["position"]) - Vec3{3, 1.05f, 12.9f}).length(), 0, 1e-3f)
        << "inside the bridge";
    EXPECT_EQ(vec(at[160]["object:Gold 1"]["scale"]), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace hr
