// Our mixer and its limiter: nothing over the ceiling however much coincides, levels as the
// clip list gives them, one engine, delays, loops that glide, pause, and the same output for
// the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/GameClips.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/MixRecorder.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = 48000;
const fs::path kSounds = fs::path(HR_BUILT_DIR) / "sounds";

// Largest absolute sample, and 0 for an empty span.
float peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

std::vector<float> sine(float amplitude, double hz, int samples) {
    std::vector<float> s(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        s[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(6.2831853 * hz * i / kRate));
    return s;
}

TEST(Limiter, PassesWhatFitsAndHoldsTheRestUnderTheCeiling) {
    struct Case {
        float amplitude;
        bool limited;
    } cases[] = {{0.5f, false}, {0.89f, false}, {1.5f, true}, {8.0f, true}};
    for (const Case& c : cases) {
        // A new limiter for each case, so that no gain reduction is carried over from a louder
        // one.
        Limiter limiter(kRate, Mixer::kCeiling);
        const auto in = sine(c.amplitude, 440, kRate / 2);
        std::vector<float> out;
        for (float x : in) out.push_back(limiter.push(x));
        EXPECT_LE(peak(out), Mixer::kCeiling) << c.amplitude;
        if (!c.limited) {
            // The same samples, held back by the look-ahead.
            for (size_t i = 0; i + static_cast<size_t>(limiter.latency()) < in.size(); i += 97)
                EXPECT_FLOAT_EQ(out[i + static_cast<size_t>(limiter.latency())], in[i]) << c.amplitude;
        } else {
            // Measured over the second half, when the gain has settled. The lower bound matters as
            // much as the ceiling: an output of silence would pass the check above.
            EXPECT_GT(peak(std::span(out).subspan(out.size() / 2)), 0.95f * Mixer::kCeiling) << "limited, not muted";
        }
    }
}

TEST(Limiter, ASingleSpikeIsRampedNotClicked) {
    Limiter limiter(kRate, Mixer::kCeiling);
    std::vector<float> out;
    for (int i = 0; i < 2000; ++i) out.push_back(limiter.push(i == 1000 ? 4.0f : 0.3f));
    EXPECT_LE(peak(out), Mixer::kCeiling);
    // Around the spike the quiet signal is turned down and back up in steps, never at once.
    float biggestStep = 0;
    // Starts one past the delay, as the step from the silent lead-in to 0.3 is no fault. The two
    // steps left out are those into and out of the spike itself, which is meant to stand out.
    for (size_t i = static_cast<size_t>(limiter.latency()) + 1; i < out.size(); ++i)
        if (i != 1000u + static_cast<size_t>(limiter.latency()) && i != 1001u + static_cast<size_t>(limiter.latency()))
            biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
    // The ceiling is below 1.5, so the spike of 4 needs a gain under 0.375. Turned down in one
    // step, the quiet 0.3 would fall to less than 0.1125, a jump of over 0.18.
    EXPECT_LT(biggestStep, 0.05f);
}

struct MixFixture : ::testing::Test {
    Mixer mixer{kRate};
    void SetUp() override {
        // The clip list comes first, since the mixer loads the sounds that are on it. loadClips()
        // returns its problems as text, so comparing with an empty list prints them when there are
        // any.
        useClips(gameClips(), gameKindLevels());
        ASSERT_EQ(mixer.loadClips(kSounds), std::vector<std::string>{});
    }
    // Moves the mixer on by this much time: each call carries on where the last one ended, so a
    // result that is thrown away still serves to let time pass.
    std::vector<float> render(double seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * kRate));
        mixer.render(out);
        return out;
    }
    // The id is what later LoopGain and LoopStop events use to find this loop again.
    void loop(std::string_view clip, uint64_t id, float db = 0) {
        mixer.onEvent({AudioEvent::LoopStart, clip, "Source", id, db});
    }
};

TEST_F(MixFixture, EverythingAtOnceStaysUnderTheCeiling) {
    loop("engine_hum", 1);
    loop("fire", 2);
    loop("crackle", 3);
    for (int round = 0; round < 3; ++round)
        for (const ClipInfo& c : gameClips())
            if (!c.loops) mixer.play({c.name, "Source", 1, 6});
    const auto out = render(1.5);
    EXPECT_LE(peak(out), Mixer::kCeiling);
    // Without this the ceiling check could pass just because the mix was never loud. A gain below
    // 0.5 means the sum was more than twice what fits.
    EXPECT_LT(mixer.takeLowestGain(), 0.5f) << "the limiter had work to do";
    EXPECT_LE(mixer.voices(), Mixer::kMaxVoices);
}

TEST_F(MixFixture, PlaysAClipAtItsLevelInTheMix) {
    // A coin alone: what comes out is the file's samples at the clip's mix gain.
    std::string error;
    auto pcm = readWav(kSounds / "coin.wav", error);
    ASSERT_TRUE(pcm) << error;
    mixer.play({"coin", "Barn"});
    const auto out = render(0.4);
    // At a gain of exactly 1 the limiter changed nothing, so the peak can be compared with the
    // file's own.
    EXPECT_EQ(mixer.takeLowestGain(), 1.0f) << "one clip alone needs no limiting";
    const float gain = mixGain(*findClip("coin"));
    // Finds the sample of largest size with its sign still on, which is why std::abs is applied
    // again below. Dividing by 32768 brings 16-bit samples to the range of the mix.
    const float filePeak = static_cast<float>(*std::max_element(
        pcm->samples.begin(), pcm->samples.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak(out), std::abs(filePeak) / 32768.0f * gain, 0.002f);
}

TEST_F(MixFixture, OneEngineAtATimeAndPlayRevsIt) {
    loop("engine_hum", 1);
    const auto idle = render(0.5);
    mixer.play({"engine_hum", "UI"});  // Play's start sound over the running engine
    EXPECT_EQ(mixer.voices(), 1) << "no second engine";
    const auto rev = render(0.5);
    auto rms = [](std::span<const float> s) {
        double sum = 0;
        for (float x : s) sum += double{x} * x;
        return std::sqrt(sum / static_cast<double>(s.size()));
    };
    // Looks at the stretch from 0.125 s to 0.375 s, inside the rev and clear of its beginning, and
    // asks for at least a tenth more loudness than the idle engine.
    EXPECT_GT(rms(std::span(rev).subspan(kRate / 8, kRate / 4)), 1.1 * rms(idle)) << "it revs";
    render(0.5);
    EXPECT_EQ(mixer.voices(), 1);
    // With no engine running, the clip plays as any other.
    mixer.onEvent({AudioEvent::LoopStop, {}, "Source", 1});
    // Gives the stopped loop time to fade out, as it could otherwise be counted along with the new
    // voice.
    render(0.1);
    mixer.play({"engine_hum", "UI"});
    EXPECT_EQ(mixer.voices(), 1);
}

TEST_F(MixFixture, DelayedPlaysWaitAndARunKeepsItsNewestCopies) {
    mixer.play({"coin", "Barn", 1, 0, 0.1f});
    // 0.099 s is 4752 samples, just short of the 4800 the delay lasts, so all of it must be
    // silent. The next 0.05 s takes in the start of the coin.
    EXPECT_EQ(peak(render(0.099)), 0.0f);
    EXPECT_GT(peak(render(0.05)), 0.01f);
    // Lets the coin finish, so that the count below is of cuts alone.
    render(1);
    for (int i = 0; i < 10; ++i) mixer.play({"cut", "Tractor"});
    render(0.01);
    EXPECT_EQ(mixer.voices(), Mixer::kMaxCopies);
}

TEST_F(MixFixture, ALoopGlidesToANewLevelAndPauseHoldsEverything) {
    loop("crackle", 5, -24);
    // Thrown away, so that the start of the loop does not enter the measurement.
    render(0.3);
    const float far = peak(render(0.5));
    mixer.onEvent({AudioEvent::LoopGain, {}, "Source", 5, 0});
    // The first 240 samples after the change: the level must still be on its way up.
    const float gliding = peak(render(0.005));
    render(0.3);
    const float near = peak(render(0.5));
    // 24 dB is a factor of 10^(24/20), about 15.8. Asking for half of that leaves room for the
    // clip's own ups and downs between the two stretches.
    EXPECT_GT(near, 8 * far) << "24 dB nearer is about 16 times the amplitude";
    EXPECT_LT(gliding, near) << "no jump";

    mixer.onEvent({AudioEvent::PauseAll, {}, {}, 0});
    render(0.002);  // what the limiter's look-ahead still held
    EXPECT_EQ(peak(render(0.2)), 0.0f);
    mixer.play({"coin", "Barn"});
    // The one voice is the crackle, held and still counted. The coin is dropped, not queued to
    // sound on resuming.
    EXPECT_EQ(mixer.voices(), 1) << "nothing new starts while paused";
    EXPECT_EQ(mixer.pausedVoices(), 1);
    mixer.onEvent({AudioEvent::ResumeAll, {}, {}, 0});
    EXPECT_GT(peak(render(0.5)), 0.5f * near);
    mixer.onEvent({AudioEvent::LoopStop, {}, "Source", 5});
    render(0.05);
    EXPECT_EQ(mixer.voices(), 0);
}

// A device that opens at another rate hears the clips at their own pitch and length.
TEST(MixerRate, ClipsKeepTheirLengthAtTheDevicesRate) {
    // The clip is given one second of output at each rate, and its last audible sample is turned
    // back into seconds. A 48000 Hz file sent out unconverted at 22050 would last about 2.2 times
    // too long.
    useClips(gameClips(), gameKindLevels());
    for (int rate : {44100, 48000, 22050}) {
        Mixer mixer(rate);
        ASSERT_TRUE(mixer.loadClips(kSounds).empty());
        mixer.play({"coin", "Barn"});
        std::vector<float> out(static_cast<size_t>(rate));
        mixer.render(out);
        size_t last = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (std::abs(out[i]) > 1e-4f) last = i;
        EXPECT_NEAR(static_cast<double>(last) / rate, findClip("coin")->seconds, 0.02) << rate;
        EXPECT_EQ(mixer.voices(), 0) << rate;
    }
}

// The game's draws for sound come from a stream of their own: pitching cues moves none of
// the game's numbers, and the same seed pitches them alike.
TEST(SoundStream, PitchesFromItsOwnStreamAndTheSameSeedAgrees) {
    useClips(gameClips(), gameKindLevels());
    auto pitches = [](uint64_t seed) {
        Engine engine(EngineSettings{.seed = seed});
        std::vector<float> heard;
        engine.audio().addListener([&](const SoundPlay& s) { heard.push_back(s.pitch); });
        // Copies of the generator, taken before and after. Drawing one number from each shows
        // whether the engine's own moved, without moving it.
        Random before = engine.services().random;
        for (int i = 0; i < 20; ++i) engine.audio().play("cut", "Tractor");
        engine.audio().play("victory", "GameManager");  // no spread: as made
        Random after = engine.services().random;
        EXPECT_EQ(before.nextU32(), after.nextU32()) << "the game's stream did not move";
        return heard;
    };
    const auto a = pitches(7), b = pitches(7), c = pitches(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.back(), 1.0f);
    const float spread = findClip("cut")->pitchSpread;
    // The last entry is the victory clip, checked on its own above, so it is left out here and in
    // the range below.
    for (size_t i = 0; i + 1 < a.size(); ++i) EXPECT_NEAR(a[i], 1.0f, spread + 1e-6f);
    // Pitches may lie up to the spread on either side of 1, a band twice the spread wide; twenty
    // draws have to cover more than half of it.
    EXPECT_GT(*std::max_element(a.begin(), a.end() - 1) - *std::min_element(a.begin(), a.end() - 1), spread)
        << "a run of cuts is not one pitch";
}

TEST(MixRecorder, SameRecordsSameFileAndAFailedWriteSaysSo) {
    useClips(gameClips(), gameKindLevels());
    const fs::path dir = fs::temp_directory_path() / ("hr-mix-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Makes everything anew for each file, so two equal files mean the output depends on the
    // records alone. Coins fall on frames 0, 7, 14 and so on to 56, each pitched a little higher
    // than the one before, over a running loop.
    auto record = [&](const fs::path& file) {
        Audio audio;
        MixRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.open(file, error)) << error;
        EXPECT_TRUE(recorder.listen(audio, kSounds).empty());
        audio.startLoop("engine_hum", "Engine", 1);
        for (int frame = 0; frame < 60; ++frame) {
            if (frame % 7 == 0) audio.play({"coin", "Barn", 1 + 0.01f * static_cast<float>(frame)});
            recorder.advance(1.0 / 60);
        }
        EXPECT_TRUE(recorder.finish(error)) << error;
    };
    record(dir / "a.wav");
    record(dir / "b.wav");
    std::string error;
    auto a = readWav(dir / "a.wav", error), b = readWav(dir / "b.wav", error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->rate, MixRecorder::kRate);
    // Sixty steps of 1/60 s must come to exactly one second of samples, with none lost or added by
    // rounding.
    EXPECT_EQ(a->samples.size(), static_cast<size_t>(MixRecorder::kRate));
    EXPECT_EQ(a->samples, b->samples);

    MixRecorder nowhere;
    // The folder does not exist, so opening has to fail at once and name the path, not leave it to
    // finish().
    EXPECT_FALSE(nowhere.open(dir / "no-such-folder" / "c.wav", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
