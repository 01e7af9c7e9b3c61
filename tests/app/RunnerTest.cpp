#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "RunnerSupport.h"

namespace hr {
namespace {

using test::dataFile;
using test::readAll;
using test::run;
using test::tempPath;

std::vector<std::string> wanderArgs(const std::string& trace, const std::string& seed = "1") {
    return {"--headless", "--scene-file", dataFile("wander.json").string(), "--seconds", "4", "--script",
            dataFile("drive.json").string(), "--seed", seed, "--trace", trace, "--watch", "object:Walker",
            "--watch", "tag:Walker", "--watch", "field:Wanderer.turns"};
}

TEST(Runner, SameArgumentsGiveAByteIdenticalTrace) {
    auto a = tempPath("a.jsonl"), b = tempPath("b.jsonl"), c = tempPath("c.jsonl");
    ASSERT_EQ(run(wanderArgs(a.string())).code, 0);
    ASSERT_EQ(run(wanderArgs(b.string())).code, 0);
    ASSERT_EQ(run(wanderArgs(c.string(), "2")).code, 0);
    std::string ta = readAll(a);
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, readAll(b));
    EXPECT_NE(ta, readAll(c)) << "another seed turns the walkers differently";
}

TEST(Runner, TraceShowsScriptedInputAndEvents) {
    auto t = tempPath("events.jsonl");
    ASSERT_EQ(run(wanderArgs(t.string())).code, 0);
    std::istringstream lines(readAll(t));
    std::string line;
    int samples = 0;
    bool sawLog = false;
    nlohmann::json last, atPause;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("event")) {
            if (j["event"] == "log" && j["text"] == "space pressed") sawLog = true;
            continue;
        }
        ++samples;
        if (j["t"].get<double>() >= 2.2 && j["t"].get<double>() < 2.22) atPause = j;
        last = j;
    }
    EXPECT_EQ(samples, 240);
    EXPECT_TRUE(sawLog);
    EXPECT_EQ(last["watch"]["tag:Walker"], 2);
    EXPECT_EQ(last["watch"]["field:Wanderer.turns"], 1);
    EXPECT_EQ(atPause["timescale"], 0.0);
    EXPECT_EQ(last["scene"], 1) << "--as-index defaults to 1";
    // Pushed +x for 2.1 s of game time (1.5 s paused in between), then -z.
    auto pos = last["watch"]["object:Walker"]["position"];
    EXPECT_GT(pos[0].get<double>(), 2.0 * 1.4);
    EXPECT_LT(pos[2].get<double>(), 0.0);
}

TEST(Runner, SampleEveryThinsTheTrace) {
    auto t = tempPath("thin.jsonl");
    auto args = wanderArgs(t.string());
    args.insert(args.end(), {"--sample-every", "0.5"});
    ASSERT_EQ(run(args).code, 0);
    std::istringstream lines(readAll(t));
    std::string line;
    int samples = 0;
    while (std::getline(lines, line))
        if (line.find("\"event\"") == std::string::npos) ++samples;
    EXPECT_EQ(samples, 9) << "the first frame, then each 0.5 s up to 4 s";
}

TEST(Runner, BadScriptsExitTwoNamingTheProblem) {
    struct Case {
        const char* script;
        const char* fragment;
    };
    const Case cases[] = {
        {"{\"at\": 1}", "expected a list"},
        {"[{\"stick\": [1, 0]}]", "action 0: \"at\""},
        {"[{\"at\": 1, \"stick\": [1]}]", "\"stick\" must be [h, v]"},
        {"[{\"at\": 1, \"fly\": true}]", "unknown action \"fly\""},
        {"[{\"at\": 1, \"pointer\": \"down\"}]", "needs \"screen\""},
        {"[{\"at\": 1, \"stick\": [0, 0], \"key\": \"a\"}]", "exactly one"},
        {"[{\"at\": 0.1, \"call\": \"Nobody.play\"}]", "the scene has no Nobody"},
        {"[{\"at\": 0.1, \"call\": \"Wanderer.fly\"}]", "no operation \"fly\""},
        {"[not json", "malformed JSON at line 1, column 3"},
    };
    for (const Case& c : cases) {
        auto file = tempPath("bad.json");
        std::ofstream(file) << c.script;
        auto r = run({"--headless", "--scene-file", dataFile("wander.json").string(), "--frames", "30", "--script",
                      file.string()});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.script << " gave: " << r.err;
    }
}

TEST(Runner, BadSceneFileExitsOneNamingIt) {
    struct Case {
        const char* scene;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Wanderer", "speed": "fast"}]}]})", "speed"},
        // The game's contract: a patch tagged for the fire carries the grass behaviour.
        {R"({"objects": [{"name": "Patch", "tag": "Grass"}]})", "GrassScript"},
    };
    for (const Case& c : cases) {
        auto file = tempPath("broken-scene.json");
        std::ofstream(file) << c.scene;
        auto r = run({"--headless", "--scene-file", file.string(), "--frames", "3"});
        EXPECT_EQ(r.code, 1) << c.scene;
        EXPECT_NE(r.err.find("broken-scene.json"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
}

// Level 1 with one of the objects the level flow needs taken away, in a copy of the content.
TEST(Runner, ALevelWithoutAnObjectTheLevelFlowNeedsExitsOneNamingIt) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    const fs::path content = fs::path(HR_SOURCE_DIR) / "content";
    struct Case {
        const char* lacking;
        std::function<void(json& objects)> edit;
        const char* fragment;
    };
    auto named = [](json& objects, const char* name) -> json& {
        for (json& o : objects)
            if (o["name"] == name) return o;
        throw std::runtime_error(std::string("level01.json has no ") + name);
    };
    auto dropComponent = [](json& object, const char* type) {
        json& list = object["components"];
        list.erase(std::remove_if(list.begin(), list.end(), [&](const json& c) { return c["type"] == type; }),
                   list.end());
    };
    const Case cases[] = {
        {"vehicle", [&](json& o) { named(o, "Tractor")["tag"] = "Untagged"; }, "no object is tagged \"Player\""},
        {"camera", [&](json& o) { dropComponent(named(o, "Main Camera"), "Camera"); },
         "object \"Main Camera\": the first object tagged \"MainCamera\" has no Camera component"},
        {"unlock place",
         [&](json& o) {
             o.erase(std::find_if(o.begin(), o.end(), [](const json& x) { return x["name"] == "UnlockPlace"; }));
         },
         "no object is tagged \"UnlockPlace\""},
        {"barn", [&](json& o) { dropComponent(named(o, "Barn"), "BarnScript"); },
         "no object has a BarnScript component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lacking);
        const fs::path copy = tempPath("content-without-" + std::to_string(&c - cases));
        fs::remove_all(copy);
        fs::copy(content, copy, fs::copy_options::recursive);
        json level = json::parse(readAll(content / "scenes" / "level01.json"));
        c.edit(level["objects"]);
        std::ofstream(copy / "scenes" / "level01.json") << level.dump(1);
        setenv("HR_CONTENT_DIR", copy.c_str(), 1);
        auto r = run({"--headless", "--scene", "1", "--frames", "3"});
        unsetenv("HR_CONTENT_DIR");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("level01.json: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        fs::remove_all(copy);
    }
}

}  // namespace
}  // namespace hr
