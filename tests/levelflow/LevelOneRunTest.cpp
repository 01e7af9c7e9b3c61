// Level 1 as a player meets it: the headless runner plays the real scene with a script that
// presses play and pushes the stick, and the trace shows the intro and the drive.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

struct Sample {
    double t;
    Vec3 vehicle, vehicleAngles, camera, cameraAngles;
    bool levelStart;
};

Vec3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

std::vector<Sample> samples(const std::string& trace) {
    std::vector<Sample> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (!j.contains("watch")) continue;
        const auto& w = j["watch"];
        out.push_back({j["t"].get<double>(), vec(w["tagged:Player"]["position"]), vec(w["tagged:Player"]["rotation"]),
                       vec(w["tagged:MainCamera"]["position"]), vec(w["tagged:MainCamera"]["rotation"]),
                       j["flags"]["LevelStart"].get<bool>()});
    }
    return out;
}

const Sample& at(const std::vector<Sample>& s, double t) {
    for (const Sample& x : s)
        if (x.t >= t - 1e-6) return x;
    return s.back();
}

std::string runLevelOne(const std::string& name) {
    auto trace = test::tempPath(name);
    auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "levelflow" / "data" / "drive-level1.json";
    auto r = test::run({"--headless", "--scene", "1", "--seconds", "6", "--script", script.string(), "--trace",
                        trace.string(), "--watch", "tagged:Player", "--watch", "tagged:MainCamera"});
    EXPECT_EQ(r.code, 0) << r.err;
    return test::readAll(trace);
}

TEST(LevelOneRun, IntroThenPlayThenADriveForwardAndRight) {
    std::string trace = runLevelOne("level1-drive.jsonl");
    auto s = samples(trace);
    ASSERT_FALSE(s.empty()) << trace.substr(0, 300);

    // The scene starts in frame 1 with everything where the file puts it; the intro takes over
    // in the frame after.
    ASSERT_GE(s.size(), 2u);
    EXPECT_NEAR(s[0].vehicle.z, -14, 1e-3f);
    const Sample& first = s[1];
    EXPECT_NEAR(first.vehicle.z, -24, 0.2f) << "the vehicle starts 10 back from its place";
    EXPECT_NEAR(first.camera.y, 15, 1e-3f);
    EXPECT_NEAR(first.camera.z, -15, 1e-3f);
    EXPECT_NEAR(first.cameraAngles.x, 50, 1e-3f);

    const Sample& menu = at(s, 2.3);
    EXPECT_NEAR(menu.vehicle.x, 3, 1e-3f);
    EXPECT_NEAR(menu.vehicle.z, -14, 1e-3f);
    EXPECT_NEAR(menu.camera.x, 3, 1e-3f);
    EXPECT_NEAR(menu.camera.y, 9, 1e-3f) << "the rig took over at the scene's offset";
    EXPECT_NEAR(menu.camera.z, -24, 1e-3f);
    EXPECT_NEAR(menu.cameraAngles.x, 35, 1e-3f);
    EXPECT_FALSE(menu.levelStart);
    EXPECT_TRUE(at(s, 2.55).levelStart);

    // Before play the stick does nothing; full stick ahead for 1 s at factor 150 and 0.02 s steps
    // is 3 units, straight on.
    const Sample& ahead = at(s, 4.0);
    EXPECT_NEAR(ahead.vehicle.z - menu.vehicle.z, 3, 1e-3f);
    EXPECT_NEAR(ahead.vehicle.x, 3, 1e-3f);
    EXPECT_NEAR(ahead.vehicleAngles.y, 0, 1e-3f);

    // Stick to the right: the vehicle slides along +x at once and turns towards it smoothly.
    const Sample& right = at(s, 5.0);
    EXPECT_NEAR(right.vehicle.x - ahead.vehicle.x, 3, 1e-3f);
    EXPECT_NEAR(right.vehicle.z, ahead.vehicle.z, 0.01f);
    EXPECT_GT(right.vehicleAngles.y, 80);
    EXPECT_LT(right.vehicleAngles.y, 90);

    const Sample& stopped = at(s, 5.2);
    EXPECT_EQ(at(s, 6.0).vehicle, stopped.vehicle) << "released stick: no roll-out";
    EXPECT_EQ(at(s, 6.0).vehicleAngles, stopped.vehicleAngles);

    // The rig holds the scene's offset (0, 9, -10) from the end of the intro on.
    for (const Sample& x : s)
        if (x.t > 2.1) {
            EXPECT_NEAR(x.camera.x - x.vehicle.x, 0, 1e-3f) << x.t;
            EXPECT_NEAR(x.camera.y - x.vehicle.y, 9, 1e-3f) << x.t;
            EXPECT_NEAR(x.camera.z - x.vehicle.z, -10, 1e-3f) << x.t;
        }
}

TEST(LevelOneRun, TheSameScriptGivesTheSameTrace) {
    EXPECT_EQ(runLevelOne("level1-a.jsonl"), runLevelOne("level1-b.jsonl"));
}

}  // namespace
}  // namespace hr
