/*
 * Checks when an AudioSource counts as playing and what it asks of the engine's Audio. The fixture
 * listens to one-shots, loop events and the log, and writes each down as text, so a test can
 * compare the whole sequence at once. No sound is made: how long a clip lasts comes from the list
 * of clips below, counted in frames of a sixtieth of a second. The last test uses Audio by itself
 * and looks at how listeners are removed.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"

namespace hr {
namespace {

using test::SceneFixture;

// The clips these tests name, as a game lists them.
constexpr ClipInfo kClips[] = {{"engine_hum", 1.0f, true}, {"coin", 0.35f, false}, {"click", 0.06f, false},
                               {"explosion", 1.2f, false}, {"fire", 2.0f, true},   {"victory", 1.6f, false}};

// Records what the sources ask of Audio, as the trace and the device see it.
struct AudioScene : SceneFixture {
    std::vector<std::string> sounds, loops, log;
    int soundListener, loopListener, logListener;

    AudioScene() {
        // The list is set before any source exists, so names are looked up in it and "moo" is
        // unknown.
        useClips(kClips);
        soundListener = engine.audio().addListener(
            [this](const SoundPlay& s) { sounds.push_back(std::string(s.clip) + "@" + std::string(s.source)); });
        loopListener = engine.audio().addEventListener([this](const AudioEvent& e) {
            if (e.kind == AudioEvent::LoopStart)
                loops.push_back("start " + std::string(e.clip) + "@" + std::string(e.source));
            if (e.kind == AudioEvent::LoopStop) loops.push_back("stop @" + std::string(e.source));
        });
        logListener = engine.services().log.addListener([this](std::string_view l) { log.emplace_back(l); });
    }
    // The scene outlives these records: its sources stop their loops as it goes.
    ~AudioScene() {
        engine.audio().removeListener(soundListener);
        engine.audio().removeListener(loopListener);
        engine.services().log.removeListener(logListener);
    }
    // Fields set before the source goes live, as the scene loader does.
    AudioSource& source(const std::string& name, std::string clip, bool loop, bool playOnAwake) {
        // Between beginLoading() and finishLoading() the source is not yet live. Without that,
        // playOnAwake would act when the component is added, before clip and loop are set.
        scene->beginLoading();
        AudioSource& s = scene->create(name).addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        s.playOnAwake = playOnAwake;
        scene->finishLoading();
        return s;
    }
};

// 0.35 s is 21 frames. The steps add up to 1, 20, 22 and 82 frames, so the change is looked for on
// both sides of frame 21 and not on it, where rounding could decide.
TEST(AudioSource, IsPlayingForTheClipsLength) {
    AudioScene f;
    AudioSource& s = f.source("Barn", "coin", false, false);  // 0.35 s
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"coin@Barn"}));
    struct Step {
        int frames;
        bool playing;
    } steps[] = {{1, true}, {19, true}, {2, false}, {60, false}};  // ends between frames 20 and 22
    for (const Step& st : steps) {
        f.frames(st.frames);
        EXPECT_EQ(s.isPlaying(), st.playing) << "after " << f.now() << " s";
    }
}

// The explosion lasts 72 frames. The click begins at frame 30 and is over before frame 34, so at
// frame 60 the source plays only if the earlier, longer sound still counts; at frame 73 both are
// done.
TEST(AudioSource, OneShotsOverlapAndTheLongestDecides) {
    AudioScene f;
    AudioSource& s = f.source("Tractor", "", false, false);
    s.playOneShot("explosion");  // 1.2 s
    f.frames(30);
    s.playOneShot("click");  // 0.06 s, does not cut the explosion short
    f.frames(30);
    EXPECT_TRUE(s.isPlaying());
    f.frames(13);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"explosion@Tractor", "click@Tractor"}));
}

// 1.6 s is 96 frames: still playing after 90 and over after 100, although scaled time stands still
// throughout.
TEST(AudioSource, CountsUnscaledTimeSoItEndsWhileTheGameIsPaused) {
    AudioScene f;
    AudioSource& s = f.source("UI", "victory", false, false);  // 1.6 s
    f.engine.services().time.timeScale = 0;
    s.play();
    f.frames(90);
    EXPECT_TRUE(s.isPlaying());
    f.frames(10);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, LoopPlaysWhileLiveAndPlayOnAwakeRestartsIt) {
    AudioScene f;
    AudioSource& hum = f.source("Tractor", "engine_hum", true, true);
    EXPECT_TRUE(hum.isPlaying());
    // The clip is listed as one second long, so still playing after ten shows that a loop does not
    // end by the clip's length.
    f.frames(600);
    EXPECT_TRUE(hum.isPlaying()) << "ten seconds in";
    hum.sceneObject().setActive(false);
    EXPECT_FALSE(hum.isPlaying());
    hum.sceneObject().setActive(true);
    EXPECT_TRUE(hum.isPlaying());
    hum.stop();
    EXPECT_FALSE(hum.isPlaying());
    hum.play();
    f.scene->destroy(hum.sceneObject());
    // The frame lets the destroyed object go, so that its stop is on record before the comparison.
    f.frames(1);
    // Three starts, each with its stop: going live and being switched off, being switched on again
    // and stop(), then play() and the destruction.
    EXPECT_EQ(f.loops,
              (std::vector<std::string>{"start engine_hum@Tractor", "stop @Tractor", "start engine_hum@Tractor",
                                        "stop @Tractor", "start engine_hum@Tractor", "stop @Tractor"}));
    EXPECT_TRUE(f.sounds.empty()) << "loops are not one-shots";
}

// The request is dropped, not saved for later: no sound is recorded and the source does not count
// as playing.
TEST(AudioSource, SilentWhenNotLive) {
    AudioScene f;
    AudioSource& s = f.source("Hidden", "coin", false, false);
    s.sceneObject().setActive(false);
    s.play();
    s.playOneShot("coin");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(f.sounds.empty());
}

TEST(AudioSource, UnknownClipIsLoggedAndNeverPlays) {
    AudioScene f;
    AudioSource& s = f.source("Barn", "moo", false, false);
    EXPECT_EQ(s.validate(ComponentRegistry{}).problem, "no sound clip named \"moo\"");
    s.play();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_EQ(f.log[0], "AudioSource on \"Barn\": no clip named \"moo\"");
    // The name is looked up at each validate(), so correcting the field is enough.
    s.clip = "coin";
    EXPECT_FALSE(s.validate(ComponentRegistry{}));
}

TEST(AudioSource, CopiesAreSeparateSources) {
    AudioScene f;
    std::vector<uint64_t> ids;
    int listener = f.engine.audio().addEventListener([&](const AudioEvent& e) {
        if (e.kind == AudioEvent::LoopStart) ids.push_back(e.sourceId);
    });
    SceneObject& tmpl = f.scene->createTemplate("Fire");
    AudioSource& t = tmpl.addComponent<AudioSource>();
    t.clip = "fire";
    t.loop = t.playOnAwake = true;
    f.scene->instantiate(tmpl);
    f.scene->instantiate(tmpl);
    // Two loops for three sources: the template has playOnAwake set as well but does not start.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]) << "two fires of the same name stop separately";
    // ids is declared after f and so destroyed before it. The listener refers to ids and must be
    // gone by then, since the sources still send events as the scene closes.
    f.engine.audio().removeListener(listener);
}

// A device listens for one-shots and for loops under two ids; letting go of one keeps the other.
TEST(AudioRecords, RemovingOneListenerKeepsEveryOther) {
    Audio audio;
    std::vector<std::string> heard;
    const int plays = audio.addListener([&](const SoundPlay& s) { heard.emplace_back(s.clip); });
    const int events = audio.addEventListener([&](const AudioEvent& e) { heard.emplace_back(e.clip); });
    const int more = audio.addListener([&](const SoundPlay& s) { heard.push_back("+" + std::string(s.clip)); });
    // Both kinds of listener are removed through one function that is given just the id, so an id
    // must not occur in both.
    EXPECT_NE(plays, events);
    audio.removeListener(events);
    audio.play("coin", "Barn");
    audio.startLoop("fire", "Fire", 1);
    audio.removeListener(plays);
    audio.play("click", "Button");
    // Coin reaches both one-shot listeners, in the order they were added. Fire reaches nobody, as
    // the event listener was removed before it, and click finds just the third.
    EXPECT_EQ(heard, (std::vector<std::string>{"coin", "+coin", "+click"}));
    audio.removeListener(more);
}

}  // namespace
}  // namespace hr
