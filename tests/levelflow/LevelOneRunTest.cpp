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

// Level 1 itself, or the meadow played as level 1, whose start lane is open ground where level 1's
// field starts at the vehicle and slows it.
std::string runLevelOne(const std::string& name, bool meadow = false) {
    auto trace = test::tempPath(name);
    auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "levelflow" / "data" / "drive-level1.json";
    std::vector<std::string> args = {"--headless",       "--seconds",    "6",       "--script",      script.string(),
                                     "--trace",          trace.string(), "--watch", "tagged:Player", "--watch",
                                     "tagged:MainCamera"};
    if (meadow)
        args.insert(args.end(), {"--scene-file", test::meadowFile(), "--as-index", "1"});
    else
        args.insert(args.end(), {"--scene", "1"});
    auto r = test::run(args);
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
    EXPECT_NEAR(menu.cameraAngles.x, 54.5f, 1e-3f) << "the scene's pitch";
    EXPECT_GT(menu.camera.y, 13.8f + 1) << "drawn back from the scene's pose to frame the yard";
    EXPECT_FALSE(menu.levelStart);
    EXPECT_TRUE(at(s, 2.55).levelStart);

    // Before play the stick does nothing; full stick ahead for 1 s at factor 150 and 0.02 s steps
    // is 3 units, straight on, over open ground.
    auto open = samples(runLevelOne("level1-open.jsonl", true));
    ASSERT_FALSE(open.empty());
    const Sample& still = at(open, 2.3);
    EXPECT_NEAR(still.vehicle.z, -14, 1e-3f);
    const Sample& ahead = at(open, 4.0);
    EXPECT_NEAR(ahead.vehicle.z - still.vehicle.z, 3, 1e-3f);
    EXPECT_NEAR(ahead.vehicle.x, 3, 1e-3f);
    EXPECT_NEAR(ahead.vehicleAngles.y, 0, 1e-3f);

    // Stick to the right: the vehicle slides along +x at once and turns towards it smoothly.
    const Sample& right = at(open, 5.0);
    EXPECT_NEAR(right.vehicle.x - ahead.vehicle.x, 3, 1e-3f);
    EXPECT_NEAR(right.vehicle.z, ahead.vehicle.z, 0.01f);
    EXPECT_GT(right.vehicleAngles.y, 80);
    EXPECT_LT(right.vehicleAngles.y, 90);

    const Sample& stopped = at(open, 5.2);
    EXPECT_EQ(at(open, 6.0).vehicle, stopped.vehicle) << "released stick: no roll-out";
    EXPECT_EQ(at(open, 6.0).vehicleAngles, stopped.vehicleAngles);

    // The rig holds the framing through Play until the vehicle moves (at 3 s), then eases in
    // for a second to the scene's offset (0, 13.8, -6.05), and keeps it.
    for (const Sample& x : s) {
        const Vec3 off = x.camera - x.vehicle;
        if (x.t > 2.1 && x.t < 2.95) {
            EXPECT_NEAR(distance(off, menu.camera - menu.vehicle), 0, 1e-3f) << x.t;
        } else if (x.t > 4.05) {
            EXPECT_NEAR(distance(off, Vec3{0, 13.8f, -6.05f}), 0, 1e-3f) << x.t;
        }
    }
}

TEST(LevelOneRun, TheSameScriptGivesTheSameTrace) {
    EXPECT_EQ(runLevelOne("level1-a.jsonl"), runLevelOne("level1-b.jsonl"));
}

}  // namespace
}  // namespace hr
