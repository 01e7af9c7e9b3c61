// Level 2's crate puzzle as a player meets it: on the main menu, drag the red crate by pointer
// onto the red slot, where it stays, then the blue one onto the red slot, from where it goes home.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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

}  // namespace
}  // namespace hr
