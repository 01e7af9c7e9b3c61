#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "RunnerSupport.h"

namespace hr {
namespace {

using test::dataFile;
using test::readAll;
using test::readTrace;
using test::run;
using test::RunResult;
using test::tempPath;

// Arguments of a four-second run that differ between calls just in trace path and seed. The watch
// strings are also the keys under which TraceShowsScriptedInputAndEvents reads the samples, so
// change both together.
std::vector<std::string> wanderArgs(const std::string& trace, const std::string& seed = "1") {
    return {"--headless",
            "--scene-file",
            dataFile("wander.json").string(),
            "--seconds",
            "4",
            "--script",
            dataFile("drive.json").string(),
            "--seed",
            seed,
            "--trace",
            trace,
            "--watch",
            "object:Walker",
            "--watch",
            "tag:Walker",
            "--watch",
            "field:Wanderer.turns"};
}

// Runs a and b differ only in the trace path, so equal bytes also show that the path stays out of
// the trace. Run c shows that the trace does depend on the seed.
TEST(Runner, SameArgumentsGiveAByteIdenticalTrace) {
    auto a = tempPath("a.jsonl"), b = tempPath("b.jsonl"), c = tempPath("c.jsonl");
    ASSERT_EQ(run(wanderArgs(a.string())).code, 0);
    ASSERT_EQ(run(wanderArgs(b.string())).code, 0);
    ASSERT_EQ(run(wanderArgs(c.string(), "2")).code, 0);
    std::string ta = readAll(a);
    // readAll gives an empty string for a file it cannot open, so without this check two unwritten
    // traces would pass as equal.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, readAll(b));
    EXPECT_NE(ta, readAll(c)) << "another seed turns the walkers differently";
}

TEST(Runner, TraceShowsScriptedInputAndEvents) {
    auto t = tempPath("events.jsonl");
    ASSERT_EQ(run(wanderArgs(t.string())).code, 0);
    int samples = 0;
    bool sawLog = false;
    nlohmann::json last, atPause;
    for (const nlohmann::json& j : readTrace(t)) {
        if (j.contains("event")) {
            if (j["event"] == "log" && j["text"] == "space pressed") sawLog = true;
            continue;
        }
        ++samples;
        // The window of 0.02 s is wider than a frame of 1/60 s, so it cannot fall between two
        // samples. If nothing matched, atPause would stay null and the timescale check would fail.
        if (j["t"].get<double>() >= 2.2 && j["t"].get<double>() < 2.22) atPause = j;
        last = j;
    }
    // 4 s at 60 frames a second, sampled on each frame because no --sample-every is given.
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

// Frame numbers of the sample lines, in file order. Lines holding the quoted word are skipped
// unparsed; among the rest, one without a numeric "frame" throws.
std::vector<int> sampledFrames(const std::filesystem::path& trace) {
    std::istringstream lines(readAll(trace));
    std::string line;
    std::vector<int> frames;
    while (std::getline(lines, line))
        if (line.find("\"event\"") == std::string::npos) frames.push_back(nlohmann::json::parse(line)["frame"]);
    return frames;
}

// 0.5 s is 30 frames, so the samples are frame 1, then 30, 60 and so on to 240: one plus eight.
TEST(Runner, SampleEveryThinsTheTrace) {
    auto t = tempPath("thin.jsonl");
    auto args = wanderArgs(t.string());
    args.insert(args.end(), {"--sample-every", "0.5"});
    ASSERT_EQ(run(args).code, 0);
    EXPECT_EQ(sampledFrames(t).size(), 9u) << "the first frame, then each 0.5 s up to 4 s";
}

// A period that is no whole number of frames is rounded to one, so every run samples the same
// frames however long it is; before, sums of seconds drifted off the frames.
TEST(Runner, SamplesFallOnWholeFrames) {
    auto t = tempPath("frames.jsonl");
    auto args = wanderArgs(t.string());
    args.insert(args.end(), {"--sample-every", "0.11"});  // 6.6 frames
    ASSERT_EQ(run(args).code, 0);
    std::vector<int> frames = sampledFrames(t);
    // 6.6 frames round to 7. In 240 frames there are 34 multiples of 7, the last being 238, and
    // frame 1 comes before them. Asserted because the indexing below relies on the size.
    ASSERT_EQ(frames.size(), 35u);
    EXPECT_EQ(frames[0], 1);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], static_cast<int>(7 * i)) << i;
}

TEST(Runner, EndsWithTheStateHashOnOutputAndInTheTrace) {
    std::vector<std::string> hashes;
    for (const char* seed : {"1", "1", "1", "2"}) {
        auto t = tempPath("hash.jsonl");
        RunResult r = run(wanderArgs(t.string(), seed));
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.out.size(), 23u) << r.out;  // "state " and 16 hex digits
        // Skips the 6 characters of "state " and takes 16, leaving out the one character that
        // makes the length 23.
        hashes.push_back(r.out.substr(6, 16));
        std::string trace = readAll(t);
        // Cuts out the last line: the search starts at size - 2, ahead of the closing newline, and
        // so finds the newline before that line. With a single line rfind gives npos, and npos + 1
        // wraps to 0, the whole text.
        auto last = nlohmann::json::parse(trace.substr(trace.rfind('\n', trace.size() - 2) + 1));
        EXPECT_EQ(last["event"], "end");
        EXPECT_EQ(last["state"], hashes.back());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], hashes[2]);
    EXPECT_NE(hashes[0], hashes[3]) << "another seed, another game";
}

// A file one byte past its limit is refused without being read whole (sparse: no disk used).
TEST(Runner, InputFilesPastTheirLimitAreRefused) {
    auto big = [](const char* name, uintmax_t bytes) {
        auto p = tempPath(name);
        std::ofstream{p};
        std::filesystem::resize_file(p, bytes);
        return p.string();
    };
    RunResult scene = run({"--headless", "--scene-file", big("big-scene.json", (64u << 20) + 1), "--frames", "1"});
    EXPECT_EQ(scene.code, 1);
    EXPECT_NE(scene.err.find("big-scene.json: larger than 67108864 bytes"), std::string::npos) << scene.err;
    RunResult script = run({"--headless", "--scene-file", dataFile("wander.json").string(), "--script",
                            big("big-script.json", (16u << 20) + 1)});
    EXPECT_EQ(script.code, 2);
    EXPECT_NE(script.err.find("big-script.json: larger than 16777216 bytes"), std::string::npos) << script.err;
}

// A scene past the list is a wrong flag like any other: the usage follows the reason.
TEST(Runner, ASceneIndexPastTheListExitsTwoWithTheUsage) {
    RunResult r = run({"--headless", "--scene", "21", "--frames", "1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--scene 21: the scene list has 21 scenes\nusage: hayrush"), std::string::npos) << r.err;
}

// A watched field of no type or a type without that field can never be read: refused with the
// usage. An object no scene has yet may come with a later one: watched, and said once.
TEST(Runner, WatchesOfUnknownFieldsAreRefusedAndAMissingObjectIsSaidOnce) {
    struct Case {
        const char* watch;
        int code;
        const char* fragment;  // in the error, or in the trace's one "watch" line
    } cases[] = {
        {"field:No.such", 2, "--watch field:No.such: no behaviour type No\nusage: hayrush"},
        {"field:Wanderer.nosuch", 2, "Wanderer has no field nosuch"},
        {"field:Wanderer.speed", 0, nullptr},
        {"object:NoObj", 0, "not found"},
        {"tagged:NoTag", 0, "not found"},
    };
    for (const Case& c : cases) {
        auto trace = tempPath("watch.jsonl");
        std::filesystem::remove(trace);
        auto r = run({"--headless", "--scene-file", dataFile("wander.json").string(), "--frames", "30", "--trace",
                      trace.string(), "--watch", c.watch});
        EXPECT_EQ(r.code, c.code) << c.watch << ": " << r.err;
        if (c.code != 0) {
            EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.watch << " gave: " << r.err;
            continue;
        }
        std::vector<std::string> said;
        for (const auto& j : readTrace(trace))
            if (j.value("event", "") == "watch") said.push_back(j.value("watch", "") + ": " + j.value("text", ""));
        if (!c.fragment) {
            EXPECT_TRUE(said.empty()) << c.watch;
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << c.watch;
        EXPECT_NE(said[0].find(c.fragment), std::string::npos) << said[0];
    }
}

TEST(Runner, BadScriptsExitTwoNamingTheProblem) {
    struct Case {
        std::string script;
        const char* fragment;
    };
    const Case cases[] = {
        {"{\"at\": 1}", "expected a list"},
        {"[{\"stick\": [1, 0]}]", "action 0: \"at\""},
        {"[{\"at\": 1, \"stick\": [1]}]", "\"stick\" must be [h, v]"},
        {"[{\"at\": 1, \"fly\": true}]", "unknown action \"fly\""},
        {"[{\"at\": 1, \"pointer\": \"down\"}]", "needs \"screen\""},
        {"[{\"at\": 1, \"stick\": [0, 0], \"key\": \"a\"}]", "exactly one"},
        {"[{\"at\": 1, \"key\": \"hyperspace\"}]", "\"key\" must be a key name"},
        {"[{\"at\": 0.1, \"call\": \"Nobody.play\"}]", "the scene has no Nobody"},
        {"[{\"at\": 0.1, \"call\": \"Wanderer.fly\"}]", "no operation \"fly\""},
        {"[not json", "malformed JSON at line 1, column 3"},
        // One number and key policy for every input.
        {"[{\"at\": 1, \"at\": 2, \"key\": \"a\"}]", "key \"at\" appears twice in one object"},
        {"[{\"at\": 1, \"timescale\": 1e300}]", "\"timescale\" must be from 0 to 100"},
        {"[{\"at\": 1e999, \"key\": \"a\"}]", "malformed JSON at line 1, column 9: a number too large"},
        {"[{\"at\": 1e300, \"key\": \"a\"}]", "\"at\" must be seconds from 0 to 1000000"},
        {"[{\"at\": 1, \"stick\": [5, 0]}]", "\"stick\" must be [h, v], each from -1 to 1"},
        {"[{\"at\": 1, \"pointer\": \"down\", \"screen\": [1e39, 0]}]", "needs \"screen\": [x, y] in pixels"},
        {std::string("[").append(5000, '[').append(5000, ']').append("]"), "nested more than 64 levels deep"},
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
            if (o.value("name", "") == name) return o;  // grids have no name of their own
        throw std::runtime_error(std::string("base.json has no ") + name);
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
             o.erase(
                 std::find_if(o.begin(), o.end(), [](const json& x) { return x.value("name", "") == "UnlockPlace"; }));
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
        // Every level extends the base, so the level file is named as the one lacking it.
        json level = json::parse(readAll(content / "scenes" / "base.json"));
        c.edit(level["objects"]);
        std::ofstream(copy / "scenes" / "base.json") << level.dump(1);
        // A level of the base alone: a level's own parts would name the removed object first.
        std::ofstream(copy / "scenes" / "level01.json") << R"({"extends": "base.json", "objects": []})";
        setenv("HR_CONTENT_DIR", copy.c_str(), 1);
        auto r = run({"--headless", "--scene", "1", "--frames", "3"});
        unsetenv("HR_CONTENT_DIR");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("level01.json: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        fs::remove_all(copy);
    }
}

// The gate's price lives in its label's text, so a label that is not a whole number would
// break the payment at play time; the loader refuses the level base with such a label instead.
TEST(Runner, AGatePriceThatIsNotAWholeNumberIsRefusedAtLoad) {
    using nlohmann::json;
    const auto level = std::filesystem::path(HR_SOURCE_DIR) / "content" / "scenes" / "base.json";
    std::function<json*(json&)> priceLabel = [&](json& objects) -> json* {
        for (json& o : objects) {
            if (o.value("name", "") == "GatePrice") return &o["components"][0];
            if (o.contains("children"))
                if (json* found = priceLabel(o["children"])) return found;
        }
        return nullptr;
    };
    const std::pair<const char*, bool> cases[] = {{"12a", false}, {"ten", false}, {"", false}, {"-3", true}};
    for (auto [price, loads] : cases) {
        SCOPED_TRACE(price);
        json scene = json::parse(readAll(level));
        json* label = priceLabel(scene["objects"]);
        ASSERT_NE(label, nullptr) << "base.json has no GatePrice";
        (*label)["text"] = price;
        auto file = tempPath("gate-scene.json");
        std::ofstream(file) << scene.dump(1);
        auto r = run({"--headless", "--scene-file", file.string(), "--frames", "3"});
        EXPECT_EQ(r.code, loads ? 0 : 1) << r.err;
        if (loads) continue;
        for (std::string part : {std::string("gate-scene.json"), std::string("\"Tractor\""),
                                 std::string("\"GatePrice\""), std::string("\"").append(price).append("\"")})
            EXPECT_NE(r.err.find(part), std::string::npos) << part << " in: " << r.err;
    }
}

// Level 1 sets the gate's price on the base's label through its parts: a bad price there is
// the level file's text, and the message names that file, not the base.
TEST(Runner, ABadPriceSetByALevelsPartsNamesTheLevelFile) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(HR_SOURCE_DIR) / "content";
    const fs::path copy = tempPath("content-bad-price");
    fs::remove_all(copy);
    fs::copy(content, copy, fs::copy_options::recursive);
    nlohmann::json level = nlohmann::json::parse(readAll(content / "scenes" / "level01.json"));
    level["parts"]["GatePrice"]["components"][0]["text"] = "15x";
    std::ofstream(copy / "scenes" / "level01.json") << level.dump(1);
    setenv("HR_CONTENT_DIR", copy.c_str(), 1);
    auto r = run({"--headless", "--scene", "1", "--frames", "3"});
    unsetenv("HR_CONTENT_DIR");
    fs::remove_all(copy);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("level01.json: object \"GatePrice\": component WorldText: field \"text\": the gate's "
                         "price reads \"15x\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("base.json"), std::string::npos) << r.err;
}

// Each villager picked up needs a seat figure of its own: a level with fewer is loaded, with a
// warning that names the vehicle and both numbers. Level 1 has enough.
TEST(Runner, FewerSeatFiguresThanVillagersIsWarnedAboutAtLoad) {
    struct Case {
        const char* name;
        std::vector<std::string> scene;  // the arguments that pick it
        const char* warning;             // a fragment, or null for none
    };
    auto file = tempPath("two-villagers.json");
    // The Tractor lists two seats, but the null one does not count, leaving one figure for two
    // villagers.
    std::ofstream(file) << R"({"objects": [
        {"name": "Tractor", "components": [{"type": "PlayerScript", "sittingpeople": ["Seat", null]}]},
        {"name": "Seat"},
        {"name": "Villager A", "components": [{"type": "PeopleScript"}]},
        {"name": "Villager B", "components": [{"type": "PeopleScript"}]}]})";
    const Case cases[] = {
        {"two villagers, one seat",
         {"--scene-file", file.string()},
         "two-villagers.json: object \"Tractor\": component PlayerScript: 1 seat figures in \"sittingpeople\" for 2 "
         "villagers"},
        {"level 1", {"--scene", "1"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto trace = tempPath("seats.jsonl");
        std::vector<std::string> args{"--headless", "--frames", "2", "--trace", trace.string()};
        args.insert(args.end(), c.scene.begin(), c.scene.end());
        auto r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string warnings;
        std::istringstream lines(readAll(trace));
        // Gathers just the log events about seat figures, so level 1 may log other things and
        // still pass. Samples have no "event", for which value returns an empty string.
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line);
            if (j.value("event", "") == "log" && j["text"].get<std::string>().find("seat figures") != std::string::npos)
                warnings += j["text"].get<std::string>() + "\n";
        }
        if (c.warning)
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        else
            EXPECT_EQ(warnings, "");
    }
}

}  // namespace
}  // namespace hr
