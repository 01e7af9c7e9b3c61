// The headless runner's --audio-out: what the window would have played, through the same
// mixer and limiter, measured. The autoplayer's run of level 3 never reaches full scale, each
// cue stands at least 6 dB over the engine in the 200 ms after it starts, and the same run
// writes the same file.
#include <gtest/gtest.h>

#include <algorithm>

#include "Measure.h"
#include "MixCues.h"
#include "RunnerSupport.h"
#include "app/GameContent.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace hr {
namespace {

TEST(AudioOut, LevelThreeByTheAutoplayerStaysUnderFullScaleWithEveryCueOverTheEngine) {
    auto wav = test::tempPath("level3.wav"), trace = test::tempPath("level3.jsonl");
    const std::vector<std::string> args = {"--headless", "--autoplay", "--scene",      "3",           "--seconds",
                                           "60",         "--trace",    trace.string(), "--audio-out", wav.string()};
    auto r = test::run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    auto pcm = readWav(wav, error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->samples.size(), 60u * static_cast<size_t>(pcm->rate));
    const auto loudest = std::max_element(pcm->samples.begin(), pcm->samples.end(),
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(*loudest) / 32767.0, Mixer::kCeiling + 1e-4) << "nothing at full scale";

    const auto mix = soundmeasure::toFloats(pcm->samples);
    const double engineDb = soundmeasure::engineLevelDb(GameContent::soundsDir());
    const auto cues = soundmeasure::cuesInMix(mix, pcm->rate, trace, engineDb, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_GT(cues.size(), 50u) << "cutting, bales, unloading, coins";
    for (const auto& c : cues) EXPECT_GE(c.overEngineDb, 6) << c.clip << " at " << c.seconds << " s";

    // The same run again: the same samples.
    auto again = test::tempPath("level3-again.wav");
    std::vector<std::string> args2 = args;
    args2.back() = again.string();
    ASSERT_EQ(test::run(args2).code, 0);
    EXPECT_EQ(test::readAll(again), test::readAll(wav));
}

// Level 1 for `seconds` with one call at 3 s.
test::RunResult levelOneCalling(const std::string& call, int seconds, std::vector<std::string> more) {
    auto script = test::tempPath("call.json");
    std::ofstream(script) << R"([{"at": 3, "call": ")" << call << R"("}])";
    std::vector<std::string> args = {"--headless", "--scene",      "1", "--seconds", std::to_string(seconds),
                                     "--script",   script.string()};
    args.insert(args.end(), more.begin(), more.end());
    return test::run(args);
}

// PLAY sounds the vehicle's start over the running engine loop: a rev of that loop, which the
// trace says, never a second engine.
TEST(AudioOut, PlayRevsTheRunningEngineAndTheTraceSaysSo) {
    auto trace = test::tempPath("play.jsonl");
    auto r = levelOneCalling("UIScript.playbtn", 4, {"--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int engines = 0;
    for (const auto& j : test::readTrace(trace))
        if (j.value("event", "") == "sound" && j.value("clip", "") == "engine_hum") {
            ++engines;
            EXPECT_TRUE(j.value("rev", false)) << j.dump();
        }
    EXPECT_EQ(engines, 1);
}

TEST(AudioOut, TheSoundSwitchSilencesTheRecordAsItDoesTheWindow) {
    auto wav = test::tempPath("sound-off.wav");
    auto r = levelOneCalling("SettingsToggles.togglesound", 5, {"--audio-out", wav.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    auto pcm = readWav(wav, error);
    ASSERT_TRUE(pcm) << error;
    const auto mix = soundmeasure::toFloats(pcm->samples);
    const auto second = [&](double from) {
        return std::span(mix).subspan(static_cast<size_t>(from * pcm->rate), pcm->rate);
    };
    EXPECT_GT(soundmeasure::rmsDb(second(1.5)), -40) << "the engine idles";
    EXPECT_EQ(soundmeasure::peakDb(second(3.5)), soundmeasure::kSilentDb);
}

TEST(AudioOut, AFileThatCannotBeWrittenIsAnError) {
    const std::string nowhere = (test::tempPath("no-such-folder") / "mix.wav").string();
    auto r = test::run({"--headless", "--scene", "1", "--seconds", "1", "--audio-out", nowhere});
    EXPECT_EQ(r.code, 2) << "refused with the other outputs before the run";
    EXPECT_NE(r.err.find(nowhere), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no run without its record";
}

}  // namespace
}  // namespace hr
