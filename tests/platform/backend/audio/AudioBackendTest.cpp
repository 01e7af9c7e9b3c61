/*
 * Runs the audio backend on SDL's dummy driver and checks that requests made to Audio show up as
 * channels on the device. Audio and Haptics belong to the fixture and outlive each backend, which
 * listens to them only while it exists; several tests use an inner scope to end it at a chosen
 * point. The on/off switches are written to the test's own folder, so a second backend on that
 * folder must find them. The last two tests need no backend and compare the rumble and vibration
 * tables pattern by pattern.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "game/GameClips.h"
#include "platform/audio/Audio.h"
#include "platform/backend/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(HR_BUILT_DIR) / "sounds";

// Gives each test its own folder, named after the process and the test, and collects the log lines
// so that tests can search them or show them on failure.
struct BackendFixture : ::testing::Test {
    fs::path dir;
    Log log;
    Audio audio;
    Haptics haptics;
    std::vector<std::string> lines;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("hr-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since remembered
        // switches would change the defaults; a missing folder is no error.
        fs::remove_all(dir);
        log.setEcho(false);
        log.addListener([this](std::string_view l) { lines.emplace_back(l); });
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        useClips(gameClips());  // the device loads the game's sound files
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BackendFixture, SwitchesAreRememberedApartFromTheProgress) {
    {
        // The scope destroys this backend before the next one opens the same folder, as a restart
        // of the game would.
        AudioBackend backend(audio, haptics, log, kSounds, dir);
        EXPECT_TRUE(backend.soundOn());
        EXPECT_TRUE(backend.vibrationOn());
        backend.setSoundOn(false);
        backend.setVibrationOn(false);
    }
    {
        AudioBackend restarted(audio, haptics, log, kSounds, dir);
        EXPECT_FALSE(restarted.soundOn());
        EXPECT_FALSE(restarted.vibrationOn());
        // The remembered switches must also reach the two devices on construction, not just the
        // getters.
        EXPECT_TRUE(restarted.sound().muted());
        EXPECT_TRUE(restarted.rumble().muted());
        restarted.setSoundOn(true);
    }
    EXPECT_TRUE(fs::exists(dir / "settings.db"));
    // The game's progress is a store of its own in the same folder, so wiping or copying it does
    // not touch the switches.
    auto progress = Store::open(dir, log);
    EXPECT_TRUE(progress->all().empty()) << "the game's own store has none of the switches";
}

TEST_F(BackendFixture, PlaysOnTheDeviceAndPausesAtOnce) {
    AudioBackend backend(audio, haptics, log, kSounds, dir);
    // back() on an empty vector is undefined, so the message looks at the lines only if there are
    // some.
    ASSERT_TRUE(backend.sound().hasDevice()) << (lines.empty() ? "" : lines.back());
    for (const std::string& l : lines) EXPECT_EQ(l.find("cannot load"), std::string::npos) << l;
    SoundDevice& device = backend.sound();

    backend.setSoundOn(false);
    audio.play("coin", "Barn");
    EXPECT_EQ(device.playingChannels(), 0) << "switched off: nothing starts";
    backend.setSoundOn(true);

    // Loops never end by themselves, so the counts below do not depend on timing.
    audio.startLoop("engine_hum", "Tractor", 1);
    audio.startLoop("fire", "Fire", 2);
    audio.startLoop("fire", "Fire", 2);  // the same source again: restarts, no second channel
    // Two channels, the hum and one fire: a loop is known by its source's name and number, here
    // Fire and 2.
    EXPECT_EQ(device.playingChannels(), 2);
    audio.play("explosion", "Barn");
    EXPECT_EQ(device.playingChannels(), 3);

    audio.pauseAll();
    EXPECT_EQ(device.pausedChannels(), device.playingChannels()) << "focus loss silences everything at once";
    // Read again after the pause, because the one-shot explosion might have ended by then; paused
    // channels stay put for the comparisons that follow.
    int playing = device.playingChannels();
    audio.play("coin", "Barn");
    EXPECT_EQ(device.playingChannels(), playing) << "no new one-shots while paused";
    // A loop can be stopped while everything is paused, and it gives its channel back at once.
    audio.stopLoop("Tractor", 1);
    EXPECT_EQ(device.playingChannels(), playing - 1);
    audio.resumeAll();
    EXPECT_EQ(device.pausedChannels(), 0);
}

TEST_F(BackendFixture, NoDeviceMeansSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> heard;
    // Added to Audio directly, so it hears plays whether or not a device exists.
    audio.addListener([&](const SoundPlay& s) { heard.emplace_back(s.clip); });
    {
        AudioBackend backend(audio, haptics, log, kSounds, dir);
        EXPECT_FALSE(backend.sound().hasDevice());
        audio.play("coin", "Barn");
        audio.startLoop("fire", "Fire", 7);
        audio.pauseAll();
        audio.resumeAll();
        haptics.play(HapticPattern::HeavyImpact);
        // With no device, each of the calls above must pass without effect and leave no channel
        // behind.
        EXPECT_EQ(backend.sound().playingChannels(), 0);
    }
    // One entry only: the loop started above does not arrive as a play record.
    EXPECT_EQ(heard, (std::vector<std::string>{"coin"})) << "the records still reach other listeners";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << lines[0];
    audio.play("coin", "Barn");  // the backend is gone and no longer listens
}

TEST(Rumble, EveryPatternHasItsOwnFeel) {
    const HapticPattern all[] = {HapticPattern::SoftImpact,  HapticPattern::RigidImpact, HapticPattern::MediumImpact,
                                 HapticPattern::HeavyImpact, HapticPattern::Success,     HapticPattern::Failure};
    // Strengths and length together make up the feel. A set drops duplicates, so its size equals
    // the number of patterns only if no two are alike.
    std::set<std::tuple<uint16_t, uint16_t, uint32_t>> seen;
    for (HapticPattern p : all) {
        Rumble r = rumbleFor(p);
        EXPECT_GT(r.milliseconds, 0u) << hapticName(p);
        // The 16-bit strengths are added as int, so two full ones give 131070 and do not wrap. One
        // motor may be 0, but not both.
        EXPECT_GT(r.low + r.high, 0) << hapticName(p);
        seen.insert({r.low, r.high, r.milliseconds});
    }
    EXPECT_EQ(seen.size(), std::size(all));
    auto strength = [](HapticPattern p) { return rumbleFor(p).low + rumbleFor(p).high; };
    EXPECT_LT(strength(HapticPattern::SoftImpact), strength(HapticPattern::MediumImpact));
    EXPECT_LT(strength(HapticPattern::MediumImpact), strength(HapticPattern::HeavyImpact));
    EXPECT_LT(rumbleFor(HapticPattern::HeavyImpact).milliseconds, rumbleFor(HapticPattern::Failure).milliseconds);
}

// The phone's table, which only the browser plays, is checked here too.
TEST(Vibration, EveryPatternHasItsOwnRhythmStartingAndEndingOnAPulse) {
    const HapticPattern all[] = {HapticPattern::SoftImpact,  HapticPattern::RigidImpact, HapticPattern::MediumImpact,
                                 HapticPattern::HeavyImpact, HapticPattern::Success,     HapticPattern::Failure};
    std::set<std::vector<int>> seen;
    for (HapticPattern p : all) {
        const std::vector<int> steps = vibrationFor(p);
        // Steps alternate between pulse and pause, starting with a pulse, so an odd count ends on
        // one: three steps are pulse, pause, pulse.
        EXPECT_EQ(steps.size() % 2, 1u) << hapticName(p);
        for (int ms : steps) EXPECT_GT(ms, 0) << hapticName(p);
        seen.insert(steps);
    }
    EXPECT_EQ(seen.size(), std::size(all));
    // Adds up pulses and pauses alike, so this compares how long the patterns last, not how strong
    // they are.
    auto total = [](HapticPattern p) {
        int sum = 0;
        for (int ms : vibrationFor(p)) sum += ms;
        return sum;
    };
    EXPECT_LT(total(HapticPattern::MediumImpact), total(HapticPattern::HeavyImpact));
    EXPECT_LT(total(HapticPattern::Success), total(HapticPattern::Failure));
}

}  // namespace
}  // namespace hr
