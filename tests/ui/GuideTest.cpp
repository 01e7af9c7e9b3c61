// The guidance: where the arrow points (a table of what the player sees), and level 1 played
// headless with the guide's state in the trace: the hand until the first drag and again after
// a while without steering, remembered in the store; the arrow to the barn with a full trailer
// and to the gate once the cash covers the price, never to a zone the level does not have.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/RunnerSupport.h"
#include "ui/FireWarning.h"
#include "ui/NextStep.h"

namespace hr {
namespace {

StepFacts everyZone() {
    StepFacts f;
    f.barn = f.sale = f.gate = f.house = true;
    f.room = 20;
    f.price = 10;
    return f;
}

TEST(NextStep, PointsAtTheOneThingToDoNow) {
    struct Case {
        const char* what;
        void (*set)(StepFacts&);
        NextStep expected;
    };
    const Case cases[] = {
        {"nothing to do yet", [](StepFacts&) {}, NextStep::None},
        {"a part-full trailer in a green field", [](StepFacts& f) { f.load = 12; }, NextStep::None},
        {"a full trailer", [](StepFacts& f) { f.load = 20; }, NextStep::Barn},
        {"a bare field with hay aboard", [](StepFacts& f) { f.load = 3, f.fieldBare = true; }, NextStep::Barn},
        {"a bare field and an empty trailer", [](StepFacts& f) { f.fieldBare = true; }, NextStep::None},
        {"unloading has begun", [](StepFacts& f) { f.load = 7, f.unloading = true; }, NextStep::Barn},
        {"coins wait at the barn", [](StepFacts& f) { f.coinsWaiting = 4; }, NextStep::Sale},
        {"the trailer full while coins wait", [](StepFacts& f) { f.load = 20, f.coinsWaiting = 4; }, NextStep::Barn},
        {"cash short of the price", [](StepFacts& f) { f.cash = 9; }, NextStep::None},
        {"cash equal to the price", [](StepFacts& f) { f.cash = 10; }, NextStep::Gate},
        {"cash covers the price, trailer full", [](StepFacts& f) { f.cash = 12, f.load = 20; }, NextStep::Gate},
        {"passengers ride", [](StepFacts& f) { f.passengers = 2; }, NextStep::House},
        {"coins wait while passengers ride", [](StepFacts& f) { f.passengers = 2, f.coinsWaiting = 1; },
         NextStep::Sale},
        {"no gate: cash leads nowhere", [](StepFacts& f) { f.cash = 50, f.gate = false; }, NextStep::None},
        {"no barn: a full trailer leads nowhere", [](StepFacts& f) { f.load = 20, f.barn = false; }, NextStep::None},
        {"no sale zone", [](StepFacts& f) { f.coinsWaiting = 3, f.sale = false, f.passengers = 1; }, NextStep::House},
        {"no house", [](StepFacts& f) { f.passengers = 1, f.house = false; }, NextStep::None},
        {"a gate without a price", [](StepFacts& f) { f.cash = 50, f.price.reset(); }, NextStep::None},
        {"a trailer with no room", [](StepFacts& f) { f.room = 0; }, NextStep::None},
    };
    for (const Case& c : cases) {
        StepFacts f = everyZone();
        c.set(f);
        EXPECT_EQ(stepName(chooseNextStep(f)), stepName(c.expected)) << c.what;
    }
}

TEST(FireWarning, CountsAStrikeForEachDamageStage) {
    const int32_t strikes[] = {0, 0, 1, 2, 3, 3};
    for (int32_t stage = 0; stage < 6; ++stage) EXPECT_EQ(FireWarning::strikesAt(stage), strikes[stage]) << stage;
}

struct GuideRun {
    std::vector<nlohmann::json> samples;

    static GuideRun play(const std::string& scene, const std::string& script, double seconds,
                         const std::string& dataDir = {}) {
        auto trace = test::tempPath("guide.jsonl");
        std::vector<std::string> args = {"--headless",  "--scene-file",          scene,      "--as-index", "1",
                                         "--seconds",   std::to_string(seconds), "--script", script,       "--trace",
                                         trace.string()};
        if (!dataDir.empty()) args.insert(args.end(), {"--data-dir", dataDir});
        for (const char* w :
             {"field:GuideScript.next", "field:GuideScript.hand", "field:GuideScript.hint", "object:Guide Arrow",
              "object:Steer Hint", "tag:BurningGrass", "field:FireWarning.warning", "field:FireWarning.strikes",
              "object:Strike Pips", "object:LFTop", "object:PopText"})
            args.insert(args.end(), {"--watch", w});
        const test::RunResult r = test::run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        GuideRun run;
        for (auto& line : test::readTrace(trace))
            if (!line.contains("event")) run.samples.push_back(std::move(line));
        return run;
    }
    static std::string next(const nlohmann::json& s) { return s["watch"]["field:GuideScript.next"]; }
    static bool hand(const nlohmann::json& s) { return s["watch"]["field:GuideScript.hand"]; }
    static bool arrowShown(const nlohmann::json& s) { return s["watch"]["object:Guide Arrow"]["active"]; }
    static double t(const nlohmann::json& s) { return s["t"]; }
    static std::string hint(const nlohmann::json& s) { return s["watch"]["field:GuideScript.hint"]; }
    static bool shown(const nlohmann::json& s, const char* object) { return s["watch"][object]["active"]; }
};

std::string winScript() {
    return (std::filesystem::path(HR_SOURCE_DIR) / "tests/levelflow/data/win-level1.json").string();
}

std::string loseScript() { return (std::filesystem::path(HR_SOURCE_DIR) / "tools/shots/lose.json").string(); }

TEST(GuideRun, LevelOneShowsTheHandThenTheBarnThenTheGate) {
    const GuideRun run = GuideRun::play(test::meadowFile(), winScript(), 26);
    bool sawBarn = false, sawGate = false, wasPlaying = false;
    for (const auto& s : run.samples) {
        const double t = GuideRun::t(s);
        // The flags the guide read in its frame hook: the win lands later in the frame.
        const bool nowPlaying = s["flags"]["LevelStart"] && !s["flags"]["LevelDone"];
        const bool before = wasPlaying, playing = nowPlaying && before;
        wasPlaying = nowPlaying;
        // Play at 2.5 s, the first steer at 3.0 s.
        if (t < 2.5) {
            EXPECT_FALSE(GuideRun::hand(s)) << "before play, t " << t;
        }
        if (t > 2.55 && t < 2.95) {
            EXPECT_TRUE(GuideRun::hand(s)) << "before the first drag, t " << t;
        }
        if (t > 3.05) {
            EXPECT_FALSE(GuideRun::hand(s)) << "after the first drag, t " << t;
        }
        EXPECT_EQ(s["watch"]["object:Steer Hint"]["active"], GuideRun::hand(s)) << t;

        const std::string next = GuideRun::next(s);
        if (!nowPlaying && !before) {
            EXPECT_EQ(next, "none") << t;
        }
        if (playing && s["store"]["Grass"] == 20) {
            EXPECT_EQ(next, "barn") << "a full trailer, t " << t;
            sawBarn = true;
        }
        if (playing && s["store"]["Cash"] >= 10) {
            EXPECT_EQ(next, "gate") << "the cash covers the price, t " << t;
            sawGate = true;
        }
        if (next == "none") {
            EXPECT_FALSE(GuideRun::arrowShown(s)) << "an arrow to nothing, t " << t;
        }
    }
    EXPECT_TRUE(sawBarn);
    EXPECT_TRUE(sawGate);
}

TEST(GuideRun, TheArrowHidesWhileThePlayerDoesWhatItAsks) {
    const GuideRun run = GuideRun::play(test::meadowFile(), winScript(), 26);
    // Paying at the gate from 20.03 s on: the arrow points at it but stays down.
    int atGate = 0;
    for (const auto& s : run.samples)
        if (GuideRun::next(s) == "gate" && s["store"]["Cash"] < 20) {
            EXPECT_FALSE(GuideRun::arrowShown(s)) << "paying, t " << GuideRun::t(s);
            ++atGate;
        }
    EXPECT_GT(atGate, 0);
}

TEST(GuideRun, NeverPointsAtAGateTheLevelDoesNotHave) {
    const std::string scene = (std::filesystem::path(HR_SOURCE_DIR) / "tests/ui/data/meadow-no-gate.json").string();
    const GuideRun run = GuideRun::play(scene, winScript(), 26);
    bool rich = false;
    for (const auto& s : run.samples) {
        EXPECT_NE(GuideRun::next(s), "gate") << GuideRun::t(s);
        rich = rich || s["store"]["Cash"] >= 10;
    }
    EXPECT_TRUE(rich) << "the run sold its hay, so only the missing gate kept the arrow off it";
}

TEST(GuideRun, TheHandComesBackAfterSixSecondsWithoutSteeringAndOnlyOnTheFirstLevel) {
    const auto script = test::tempPath("steer-once.json");
    std::ofstream(script) << R"([{"at": 2.5, "call": "UIScript.playbtn"}, {"at": 3.0, "stick": [0, 1]},
                                 {"at": 3.5, "stick": [0, 0]}, {"at": 11, "stick": [0, 1]}])";
    const auto dir = test::tempPath("guide-saves");
    std::filesystem::remove_all(dir);
    const GuideRun first = GuideRun::play(test::meadowFile(), script.string(), 12, dir.string());
    for (const auto& s : first.samples) {
        const double t = GuideRun::t(s);
        if (t > 3.05 && t < 9.45) {
            EXPECT_FALSE(GuideRun::hand(s)) << t;
        }
        if (t > 9.55 && t < 10.95) {
            EXPECT_TRUE(GuideRun::hand(s)) << "idle for 6 s, t " << t;
        }
        if (t > 11.05) {
            EXPECT_FALSE(GuideRun::hand(s)) << t;
        }
    }
    // The store remembers that this player has steered: the next level shows no hand.
    const GuideRun second = GuideRun::play(test::meadowFile(), script.string(), 4, dir.string());
    for (const auto& s : second.samples) EXPECT_FALSE(GuideRun::hand(s)) << GuideRun::t(s);
}

// Each label comes when the player meets its thing, not on a clock from the start: fire when
// the tractor nears it (and at the latest while it stands in it), a villager's ride only while
// the arrow asks for nothing else, never a label past its time.
TEST(GuideRun, AHintShowsWhenItsThingIsMetAndNeverAgainstTheArrow) {
    struct Case {
        const char* what;
        std::string script;
        double seconds;
        const char* expected;  // a hint that must show in the run
    };
    const Case cases[] = {{"the win", winScript(), 26, "villagers"}, {"the loss", loseScript(), 16, "fire"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GuideRun run = GuideRun::play(test::meadowFile(), c.script, c.seconds);
        std::map<std::string, int> frames;
        bool inFireWithLabel = false, inFire = false;
        for (const auto& s : run.samples) {
            const std::string hint = GuideRun::hint(s), next = GuideRun::next(s);
            if (hint.empty()) continue;
            ++frames[hint];
            if (hint != "fire") {
                EXPECT_TRUE(next == "none" || (hint == "villagers" && next == "house"))
                    << hint << " while the arrow points to " << next << ", t " << GuideRun::t(s);
            } else {
                EXPECT_GT(s["watch"]["tag:BurningGrass"], 0) << "fire's label with no fire, t " << GuideRun::t(s);
            }
            const bool standing = s["watch"]["field:FireWarning.warning"] > 0;
            inFire = inFire || standing;
            inFireWithLabel = inFireWithLabel || (standing && hint == "fire");
        }
        EXPECT_GT(frames[c.expected], 0) << c.expected;
        for (const auto& [hint, n] : frames) EXPECT_LE(n, 3.5 * 60 + 1) << hint << " stays past its time";
        if (inFire) {
            EXPECT_TRUE(inFireWithLabel) << "the tractor met the fire and no label told of it";
        }
    }
}

// The pips count the strikes from the first contact to the explosion without a gap, show 3 of
// 3 after it until the failed panel slides into the picture, and give way to it.
TEST(GuideRun, TheStrikePipsStayAtThreeOfThreeThroughTheExplosion) {
    const GuideRun run = GuideRun::play(test::meadowFile(), loseScript(), 20);
    bool met = false, sawThreeAfterLoss = false, panelIn = false, failed = false;
    for (const auto& s : run.samples) {
        const double t = GuideRun::t(s);
        const int strikes = s["watch"]["field:FireWarning.strikes"];
        const bool pips = GuideRun::shown(s, "object:Strike Pips");
        met = met || pips;
        panelIn = panelIn || s["watch"]["object:LFTop"]["anchoredPosition"][1] < 620;
        if (met && !panelIn) {
            EXPECT_TRUE(pips) << "the pips blinked out, t " << t;
        }
        // The flags as the pips read them: the loss lands later in the frame.
        const bool failedBefore = failed;
        failed = s["flags"]["LevelFailed"];
        if (failedBefore && !panelIn) {
            EXPECT_EQ(strikes, 3) << t;
            sawThreeAfterLoss = sawThreeAfterLoss || pips;
        }
        if (panelIn && s["watch"]["object:LFTop"]["anchoredPosition"][1] < 400) {
            EXPECT_FALSE(pips) << "over the failed panel, t " << t;
        }
    }
    EXPECT_TRUE(met);
    EXPECT_TRUE(sawThreeAfterLoss);
}

// A `+N` rises under the counter it came from, in the picture: never over the HUD's pills,
// whose bottom edge is 120 px under the top of the 1280 px canvas, nor past the top.
TEST(GuideRun, PlusPopsFloatInThePictureUnderTheHudPills) {
    constexpr double kPillsBottom = 1280 - 120, kPopHeight = 56;
    const GuideRun run = GuideRun::play(test::meadowFile(), winScript(), 18);
    int seen = 0;
    for (const auto& s : run.samples) {
        const auto& pop = s["watch"]["object:PopText"];
        if (!pop.is_object() || !pop["active"]) continue;
        ++seen;
        const double bottom = pop["anchoredPosition"][1];
        EXPECT_LE(bottom + kPopHeight, kPillsBottom) << pop["text"] << ", t " << GuideRun::t(s);
        EXPECT_GE(bottom, 0) << GuideRun::t(s);
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace hr
