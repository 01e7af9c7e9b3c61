/*
 * Exercises what burning grass does to the vehicle: the damage stages kept in the static
 * PlayerScript::onfire, the burnt look and lost level at the last stage, and the sounds that come
 * from the tractor. `Fire` runs a level past its intro and supplies trigger patches. The tests
 * move a patch onto the tractor instead of driving, let frames pass, then read script state,
 * sounds, haptics and particle effects. The crackle tests place the same patches at set distances
 * and listen for loop events. The last test needs no level and checks the gain for a distance by
 * itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LevelFixture.h"
#include "PlayerScriptAccess.h"

namespace hr {
namespace {

using test::LevelFixture;

// Has to lie beyond contact with the tractor and beyond the reach of the crackle, because `leave`
// sends patches back here and the sound test then expects the loop to stop.
constexpr Vec3 kAside{-30, 0, 30};
constexpr Color kHay{0.95f, 0.8f, 0.3f, 1};

// The small level after its intro, with burning patches kept aside until the vehicle meets them.
struct Fire {
    LevelFixture level;
    // Declared after `level` because members are initialised in declaration order and the lookup
    // needs a built level.
    SceneObject& tractor = level.object("Tractor");

    Fire() { level.until(2.2); }
    // The tag is what makes the patch count as fire, so a test can burn it out by changing the tag
    // alone. As a trigger the collider reports the overlap without pushing the tractor away.
    SceneObject& patch(const std::string& name) {
        SceneObject& p = level.scene().create(name);
        p.setTag("BurningGrass");
        p.setPosition(kAside);
        auto& volume = p.addComponent<BoxCollider>();
        volume.setSize({1, 0.4f, 1});
        volume.setTrigger(true);
        test::sensedByTheVehicle(volume);
        return p;
    }
    // Contacts change at the next physics step.
    void enter(SceneObject& p) { p.setPosition(tractor.position() + Vec3{0.2f, 0, 0}); }
    void leave(SceneObject& p) { p.setPosition(kAside); }
    // Stands for `s` seconds and returns when the last damage step came, counted from `from`.
    double stand(double s, double from) {
        double step = -1;
        // The small margin keeps rounding in the summed frame times from adding a frame. With `s`
        // at 0 no frame runs and the result is -1, which callers read as "no step in this
        // stretch".
        for (double end = level.now() + s; level.now() < end - 1e-6;) {
            int before = PlayerScript::onfire;
            level.frames(1);
            if (PlayerScript::onfire != before) step = level.now() - from;
        }
        return step;
    }
    bool playing(const char* effect) { return level.object(effect).getComponent<ParticleEffect>()->isEmitting(); }
};

// The two seconds count from the first contact: a second patch at 0.5 s does not restart them, so
// the step still comes at 2 and not at 2.5. Leaving a patch still tagged BurningGrass cancels the
// count even while another patch is touched. Once the tag has become BurnedGrass, leaving that
// patch cancels nothing.
TEST(FireDamage, TwoSecondsOfContactIsOneStepAndLeavingBurningGrassCancelsIt) {
    struct Event {
        double at;
        std::function<void(Fire&, SceneObject& a, SceneObject& b)> act;
    };
    auto enterA = [](Fire& f, SceneObject& a, SceneObject&) { f.enter(a); };
    auto enterB = [](Fire& f, SceneObject&, SceneObject& b) { f.enter(b); };
    auto leaveA = [](Fire& f, SceneObject& a, SceneObject&) { f.leave(a); };
    auto burnOutA = [](Fire&, SceneObject& a, SceneObject&) { a.setTag("BurnedGrass"); };
    struct Case {
        const char* name;
        std::vector<Event> events;
        // Expected onfire after 10 s. The first damage step goes from 0 straight to 2, and
        // unbroken contact adds no further step.
        int stage;
        double stepAt;  // -1: none
    };
    const Case cases[] = {
        {"crossing in 1.5 s", {{0, enterA}, {1.5, leaveA}}, 0, -1},
        {"standing 10 s", {{0, enterA}}, 2, 2},
        {"a second patch 0.5 s later", {{0, enterA}, {0.5, enterB}}, 2, 2},
        {"leaving one of two", {{0, enterA}, {0.5, enterB}, {1.0, leaveA}}, 0, -1},
        {"a patch that burns out underfoot", {{0, enterA}, {1.0, burnOutA}, {1.5, leaveA}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // onfire is static, and a case that expects 0 follows one that ended at 2, so each case
        // needs a new level that starts the count over.
        Fire f;
        SceneObject& a = f.patch("A");
        SceneObject& b = f.patch("B");
        const double start = f.level.now();
        double step = -1, last = 0;
        for (const Event& e : c.events) {
            // Waits out the gap before the event, then acts. For a crossing that is 0 s, enter,
            // 1.5 s, leave, and the call after the loop adds the remaining 8.5 s. A stretch
            // without a step returns -1 and must not overwrite a time found earlier.
            if (double s = f.stand(e.at - last, start); s >= 0) step = s;
            e.act(f, a, b);
            last = e.at;
        }
        if (double s = f.stand(10 - last, start); s >= 0) step = s;
        EXPECT_EQ(PlayerScript::onfire, c.stage);
        // Also covers "no step", where both sides are -1. The tolerance leaves room for the
        // contact starting at a physics step and for the time being read after a whole frame.
        EXPECT_NEAR(step, c.stepAt, 0.05);
        EXPECT_EQ(f.level.count("smoke@Tractor"), c.stage == 2 ? 1 : 0);
        EXPECT_EQ(f.level.count(HapticPattern::HeavyImpact), c.stage == 2 ? 1 : 0);
        EXPECT_EQ(f.playing("Smoke1"), c.stage == 2);
    }
}

// Each contact lasts 2.1 s, just over the two seconds one step takes, and the 0.2 s apart let the
// exit register so that the next contact counts anew. The stages therefore run 2, 3, 4, and the
// last is the explosion.
TEST(FireDamage, ThreeContactsSmokeThenSmokeMoreThenExplodeAndLoseTheLevel) {
    Fire f;
    SceneObject& patch = f.patch("Patch");
    // A load is a child of the trailer just like the trailer's own rail, so this piece with its
    // own colour shows that burning tells the two apart.
    SceneObject& load = f.level.scene().create("Hay", &f.level.object("Trailer1"));
    load.setTag("RedHay");
    load.addComponent<MeshRenderer>().materials = {kHay};
    const int expected[] = {2, 3, 4};
    for (int stage : expected) {
        SCOPED_TRACE(stage);
        f.enter(patch);
        f.level.seconds(2.1);
        EXPECT_EQ(PlayerScript::onfire, stage);
        f.leave(patch);
        f.level.seconds(0.2);
    }
    EXPECT_TRUE(f.playing("Smoke1"));
    EXPECT_TRUE(f.playing("Smoke2"));
    EXPECT_TRUE(f.level.object("Fire").getComponent<ParticleEffect>()->isPlaying());
    EXPECT_EQ(f.level.count("smoke@Tractor"), 2) << "the explosion plays no smoke sound";
    EXPECT_EQ(f.level.count(HapticPattern::HeavyImpact), 2) << "nor the heavy impact";

    PlayerScript& ps = f.level.vehicle();
    PlayerScriptAccess a{ps};
    // Pairs each part with the burnt colours the script holds for it. Tractor colours are public;
    // the others are reached through PlayerScriptAccess.
    const std::pair<const char*, const std::vector<Color>*> parts[] = {{"Tractor", &ps.tracmats},
                                                                       {"Harvester", &a.harmats()},
                                                                       {"Trailer1", &a.trailmats()},
                                                                       {"Trailer2", &a.trail2mats()}};
    // Copies the renderer's colours into a vector, the type the script's lists have, so that the
    // two can be compared directly.
    auto colors = [&](const char* part) {
        const Colors& c = f.level.object(part).getComponent<MeshRenderer>()->materials;
        return std::vector<Color>(c.begin(), c.end());
    };
    for (auto [part, burned] : parts) EXPECT_EQ(colors(part), *burned) << part;
    EXPECT_EQ(f.level.object("Trailer1").getComponent<MeshRenderer>()->materials[2], ps.BurnedGrey);
    // The parts' own pieces burn with them; a load on a trailer keeps its look.
    EXPECT_EQ(colors("Cab"), (std::vector<Color>{ps.BurnedGrey, ps.BurnedGrey}));
    EXPECT_EQ(colors("Trailer1 Rail"), std::vector<Color>{ps.BurnedGrey});
    EXPECT_EQ(load.getComponent<MeshRenderer>()->materials, Colors{kHay});
    EXPECT_TRUE(f.level.body().isKinematic());
    EXPECT_FALSE(f.level.joystick().enabled());
    EXPECT_FALSE(f.level.object("EngineSound").activeSelf());
    EXPECT_TRUE(PlayerScript::GameOver);
    EXPECT_TRUE(GameManagerScript::LevelFailed);
    EXPECT_EQ(f.level.count("explosion@GameManager"), 1);

    // Burning grass can do no more.
    f.enter(patch);
    // Longer than the two seconds a step needs, so a fourth step would show up here as a changed
    // stage or a higher sound count.
    f.level.seconds(3);
    EXPECT_EQ(PlayerScript::onfire, 4);
    EXPECT_EQ(f.level.count("smoke@Tractor"), 2);
    EXPECT_EQ(f.level.count("explosion@GameManager"), 1);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// What the vehicle sounds: each strike its own, and the crackle of a fire nearby that grows as
// it nears and stops once it is out of reach.
TEST(FireSounds, EachStrikeSoundsItsOwnAndTheCrackleFollowsTheNearestFire) {
    Fire f;
    std::vector<SoundPlay> plays;
    std::vector<std::string> storage;  // SoundPlay holds views: keep the names
    std::vector<std::pair<AudioEvent::Kind, float>> loops;
    Audio& audio = f.level.engine.audio();
    // `storage` and `plays` grow together, so index i in one belongs to index i in the other. Clip
    // names are compared through `storage`, as the view in `plays` may no longer be valid after
    // the callback.
    const int a = audio.addListener([&](const SoundPlay& s) {
        if (s.source != "Tractor") return;
        storage.emplace_back(s.clip);
        plays.push_back(s);
    });
    const int b = audio.addEventListener([&](const AudioEvent& e) {
        if (e.source == "Tractor") loops.emplace_back(e.kind, e.gainDb);
    });
    // Runs one full damage step and returns its smoke and hurt sounds with their pitch, in the
    // order played. Both lists are cleared first, so a strike never includes sounds of the one
    // before.
    auto strike = [&](SceneObject& patch) {
        plays.clear();
        storage.clear();
        f.enter(patch);
        f.level.seconds(2.1);
        f.leave(patch);
        f.level.seconds(0.3);
        std::vector<std::pair<std::string, float>> heard;
        for (size_t i = 0; i < plays.size(); ++i)
            if (storage[i] == "smoke" || storage[i] == "hurt") heard.emplace_back(storage[i], plays[i].pitch);
        return heard;
    };
    SceneObject& patch = f.patch("Patch");
    const auto first = strike(patch), second = strike(patch);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 3u) << "the second strike knocks twice";
    // Stops the test before the [0] lookups below, which would read past the end of an empty list.
    ASSERT_FALSE(first.empty() || second.empty());
    EXPECT_EQ(first[0].first, "smoke");
    EXPECT_GT(first[0].second, second[0].second) << "the second is lower";

    // A burning patch coming nearer from out of reach, then going away.
    loops.clear();
    SceneObject& near = f.patch("Near");
    const Vec3 at = f.tractor.position();
    for (float d : {30.0f, 12.0f, 8.0f, 4.0f, 1.0f, 30.0f}) {
        near.setPosition(at + Vec3{d, 0, 0});
        // Two looks at each distance, because one look near a fire is not enough to start the
        // loop.
        f.level.frames(2 * FireCrackle::kEveryFrames);
    }
    ASSERT_GE(loops.size(), 3u);
    EXPECT_EQ(loops.front().first, AudioEvent::LoopStart);
    EXPECT_EQ(loops.back().first, AudioEvent::LoopStop);
    float last = -100;
    // Leaves out the last entry, the LoopStop, whose gain says nothing about distance. `last` then
    // ends as the gain at distance 1, which is full level.
    for (size_t i = 0; i + 1 < loops.size(); ++i) {
        EXPECT_GT(loops[i].second, last) << "louder as it nears";
        last = loops[i].second;
    }
    EXPECT_EQ(last, 0) << "full level close by";
    // The listeners write to locals declared after `f`, which are destroyed before it, so they
    // must be gone before the level is torn down.
    audio.removeListener(a);
    audio.removeListener(b);
}

// The crackle starts only for a fire that stays near, and a fire at the edge of reach does not
// switch it on and off: a vehicle seen once beside a fire before it is put at its start, or one
// driving along the edge, keeps one steady loop or none.
TEST(FireSounds, TheCrackleStartsForAFireThatStaysNearAndDoesNotFlap) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // one look each
        int starts, stops;
    } cases[] = {
        {"near for one look only", {5, 30, 30, 30}, 0, 0},
        {"near and staying", {10, 10, 10}, 1, 0},
        {"along the edge of reach", {10, 10, 13.5f, 12.5f, 13.8f, 13, 13.9f}, 1, 0},
        {"back and forth across the edge", {10, 10, 14.5f, 13, 14.6f, 13, 14.5f}, 1, 1},
        {"hovering just outside the start", {13, 12.5f, 13, 12.5f, 13}, 0, 0},
        {"gone out of reach", {10, 10, 15, 30}, 1, 1},
    };
    for (const Case& c : cases) {
        Fire f;
        int starts = 0, stops = 0;
        Audio& audio = f.level.engine.audio();
        const int id = audio.addEventListener([&](const AudioEvent& e) {
            if (e.source != "Tractor") return;
            // The comparison adds 1 or 0, so other kinds of event, such as gain changes, leave
            // both counters alone.
            starts += e.kind == AudioEvent::LoopStart;
            stops += e.kind == AudioEvent::LoopStop;
        });
        SceneObject& near = f.patch("Near");
        const Vec3 at = f.tractor.position();
        for (float d : c.distances) {
            near.setPosition(at + Vec3{d, 0, 0});
            // Exactly one look per distance, which ties the length of each list to the number of
            // looks.
            f.level.frames(FireCrackle::kEveryFrames);
        }
        EXPECT_EQ(starts, c.starts) << c.what;
        EXPECT_EQ(stops, c.stops) << c.what;
        audio.removeListener(id);
    }
}

// Full level holds up to distance 2, then the gain falls by 2 dB per unit: at 8 it is (8 - 2) * -2
// = -12, and at 14, the last distance heard, -24.
TEST(FireSounds, TheCrackleIsLouderNearerAndSilentOutOfReach) {
    struct Case {
        float distance;
        bool heard;
        float db;
    } cases[] = {{0, true, 0}, {2, true, 0}, {8, true, -12}, {14, true, -24}, {14.5f, false, 0}, {100, false, 0}};
    for (const Case& c : cases) {
        // A value no row expects, so a call that reports a fire as heard without writing the gain
        // fails. Rows that are not heard skip the gain check, and their 0 is a filler.
        float db = 99;
        EXPECT_EQ(FireCrackle::levelAt(c.distance, db), c.heard) << c.distance;
        if (c.heard) {
            EXPECT_EQ(db, c.db) << c.distance;
        }
    }
}

}  // namespace
}  // namespace hr
