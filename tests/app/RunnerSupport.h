// Runs the headless runner in-process with a test behaviour that uses everything a trace
// should pin down: randomness, timed sequences, input, the log.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "platform/engine/Engine.h"

namespace hr::test {

struct Wanderer : Behaviour {
    static constexpr std::string_view kTypeName = "Wanderer";
    float speed = 1;
    int turns = 0;
    static void describe(Fields<Wanderer>& f) {
        f.add("speed", &Wanderer::speed).add("turns", &Wanderer::turns).operation("turn", &Wanderer::turn);
    }

    void start() override { roam(); }
    void frame() override {
        Vec2 s = services().input->stick();
        SceneObject& o = sceneObject();
        o.setPosition(o.position() + Vec3{s.x, 0, s.y} * (speed * services().time.deltaTime));
        if (services().input->keyDown(Key::Space)) services().log.write("space pressed");
    }
    void turn() { ++turns; }
    Sequence roam() {
        for (;;) {
            SceneObject& o = sceneObject();
            o.setLocalEulerAngles({0, services().random.range(0.0f, 360.0f), 0});
            co_await wait(services().random.range(0.2f, 0.6f));
        }
    }
};

inline std::filesystem::path dataFile(const std::string& name) {
    return std::filesystem::path(HR_SOURCE_DIR) / "tests" / "app" / "data" / name;
}

// The wide meadow of level 11 (with the crate puzzle and the gold pieces: level 12) at the gate
// price of 10 that the scripted runs were written for (played --as-index 1, and 2).
inline std::string meadowFile(bool puzzle = false) {
    return (std::filesystem::path(HR_SOURCE_DIR) / "tests" / "data" / (puzzle ? "meadow-puzzle.json" : "meadow.json"))
        .string();
}

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A trace file's lines, each a sample or (with "event") something that happened.
inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

struct RunResult {
    int code;
    std::string err;
    std::string out;  // "state <hash>" at the end of a run
};

inline RunResult run(const std::vector<std::string>& args) {
    std::string error;
    auto cmd = parseCommandLine(args, error);
    if (!cmd) return {2, error, {}};
    std::ostringstream err;
    std::ostringstream out;
    int code = runHeadless(*cmd, out, err, [](ComponentRegistry& r) { r.add<Wanderer>(); });
    return {code, err.str(), out.str()};
}

inline std::filesystem::path tempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("hayrush-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace hr::test
