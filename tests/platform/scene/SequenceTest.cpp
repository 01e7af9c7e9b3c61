/*
 * Pins down when sequences run, which are coroutines that a behaviour starts by calling a member
 * function. The body runs inside the call up to its first wait, and later frames resume it once
 * enough scaled time has passed. The behaviours log their progress, and the tests advance the
 * engine by frames or seconds and read how far each log has grown. The last tests tie sequences to
 * scene readiness and to the life of their object and scene.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace hr {
namespace {

using test::SceneFixture;

struct Steps : Behaviour {
    static constexpr std::string_view kTypeName = "Steps";
    std::vector<std::pair<int, double>> log;  // step, time
    double now() const { return services().time.time; }
    // The log's length tells how far the sequence has come: one entry after the call, two after
    // the first wait, three at the end. Callers drop the returned Sequence, and it runs on without
    // them.
    Sequence run(float firstWait, float secondWait) {
        log.emplace_back(0, now());
        co_await wait(firstWait);
        log.emplace_back(1, now());
        co_await wait(secondWait);
        log.emplace_back(2, now());
    }
};

struct Counting : Behaviour {
    static constexpr std::string_view kTypeName = "Counting";
    // Points outside the component, so that the count can still be read once the component is
    // gone.
    int* n;
    Sequence run() {
        // Has no end of its own; only the destruction of its owner stops it.
        for (;;) {
            ++*n;
            co_await wait(0.1f);
        }
    }
};

TEST(Sequences, FirstStepRunsInsideTheStartingCall) {
    SceneFixture f;
    auto& s = f.scene->create("s").addComponent<Steps>();
    s.run(1, 1);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].first, 0);
}

TEST(Sequences, WaitsCountScaledSeconds) {
    SceneFixture f;
    auto& s = f.scene->create("s").addComponent<Steps>();
    double t0 = f.now();
    s.run(1.0f, 0.5f);
    f.seconds(0.95);
    EXPECT_EQ(s.log.size(), 1u);
    f.seconds(0.1);
    ASSERT_EQ(s.log.size(), 2u);
    // A sequence resumes only in a frame, so a wait can end up to one frame of 1/60 s late; the
    // tiny rest allows for rounding.
    EXPECT_NEAR(s.log[1].second - t0, 1.0, 1.0 / 60 + 1e-6);
    f.seconds(0.5);
    ASSERT_EQ(s.log.size(), 3u);
    // Two waits can each end a frame late, hence 2/60. That makes 1.533 s at the latest, and the
    // 1.55 s played so far cover it.
    EXPECT_NEAR(s.log[2].second - t0, 1.5, 2.0 / 60);
}

TEST(Sequences, WaitOfZeroResumesOnTheNextFrame) {
    SceneFixture f;
    auto& s = f.scene->create("s").addComponent<Steps>();
    uint64_t frame = f.engine.services().time.frameCount;
    s.run(0, 0);
    EXPECT_EQ(s.log.size(), 1u);
    f.frames(1);
    EXPECT_EQ(s.log.size(), 2u);
    EXPECT_EQ(f.engine.services().time.frameCount, frame + 1);
    f.frames(1);
    EXPECT_EQ(s.log.size(), 3u);
}

// Started by a hook of the frame's own phases (physics step and frame hooks run before the
// sequences resume, late-frame hooks after), a wait of 0 still lasts until the next frame.
struct StartsInAHook : Behaviour {
    static constexpr std::string_view kTypeName = "StartsInAHook";
    HookBit hook = kHookFrame;
    // The hooks run every frame; without this flag the second frame would start another sequence
    // and log a third entry.
    bool begun = false;
    std::vector<uint64_t> stepFrames;
    void physicsStep() override { begin(kHookPhysicsStep); }
    void frame() override { begin(kHookFrame); }
    void lateFrame() override { begin(kHookLateFrame); }
    void begin(HookBit from) {
        if (from != hook || begun) return;
        begun = true;
        run();
    }
    Sequence run() {
        stepFrames.push_back(services().time.frameCount);
        co_await wait(0);
        stepFrames.push_back(services().time.frameCount);
    }
};

TEST(Sequences, WaitOfZeroStartedInAHookResumesOnTheNextFrame) {
    const std::pair<HookBit, const char*> hooks[] = {
        {kHookPhysicsStep, "physics step"}, {kHookFrame, "frame"}, {kHookLateFrame, "late frame"}};
    for (auto [hook, name] : hooks) {
        SCOPED_TRACE(name);
        SceneFixture f;
        auto& s = f.scene->create("s").addComponent<StartsInAHook>();
        s.hook = hook;
        // Steps come every 0.02 s, so a shorter frame might pass without one and leave the physics
        // step case with an empty log.
        f.frames(1, 0.02f);  // one physics step in this frame
        ASSERT_EQ(s.stepFrames.size(), 1u);
        f.frames(1, 0.02f);
        ASSERT_EQ(s.stepFrames.size(), 2u);
        EXPECT_EQ(s.stepFrames[1], s.stepFrames[0] + 1);
    }
}

// An intro in miniature: the start hook's sequence moves its object after a wait of 0.
struct RollsIn : Behaviour {
    static constexpr std::string_view kTypeName = "RollsIn";
    void start() override { rollIn(); }
    Sequence rollIn() {
        co_await wait(0);
        sceneObject().setPosition({0, 0, -10});
    }
};

std::unique_ptr<Scene> rollingScene(Services& services) {
    auto scene = std::make_unique<Scene>(services, 1, "rolling");
    scene->create("Tractor").addComponent<RollsIn>();
    return scene;
}

TEST(Sequences, ASceneIsReadyToShowOnlyOnceItsStartSequencesHaveRunAFrame) {
    for (bool requested : {false, true}) {
        SCOPED_TRACE(requested ? "requested in a frame" : "put in place before the first frame");
        Engine engine;
        if (requested) {
            engine.setSceneList(2, [](int, Services& s, std::string&) { return rollingScene(s); });
            engine.requestScene(1);
        } else {
            engine.setScene(rollingScene(engine.services()));
            // Putting the scene in place is not enough: no frame has run its start hook yet.
            EXPECT_FALSE(engine.sceneReady());
        }
        int frames = 0;
        do {
            engine.frame(1.0f / 60);
            ++frames;
            const float z = engine.scene()->find("Tractor")->position().z;
            // Readiness and the move must come in the same frame, so whoever waits for sceneReady
            // never sees the tractor at its starting place.
            EXPECT_EQ(z, engine.sceneReady() ? -10 : 0) << "frame " << frames;
        } while (!engine.sceneReady() && frames < 5);
        // A requested scene is in place after the first frame but its tractor still stands at 0,
        // and the second frame moves it. A scene set beforehand gets there in its first frame.
        EXPECT_EQ(frames, requested ? 2 : 1);
    }
}

TEST(Sequences, StandStillAtTimeScaleZero) {
    SceneFixture f;
    auto& s = f.scene->create("s").addComponent<Steps>();
    s.run(0, 0.1f);
    // Set after the call, so the sequence is already in its wait of 0 when time stops.
    f.engine.services().time.timeScale = 0;
    f.frames(120);
    EXPECT_EQ(s.log.size(), 1u) << "even a wait of 0 stands still";
    f.engine.services().time.timeScale = 1;
    f.frames(1);
    EXPECT_EQ(s.log.size(), 2u);
}

TEST(Sequences, EndWithTheirObject) {
    SceneFixture f;
    SceneObject& o = f.scene->create("s");
    auto& s = o.addComponent<Steps>();
    int* counter = new int(0);
    auto& c = f.scene->create("c").addComponent<Counting>();
    // Must come before run, which raises the count inside the call itself.
    c.n = counter;
    c.run();
    s.run(1, 1);
    f.seconds(0.5);
    f.scene->destroy(o);
    f.scene->destroy(c.sceneObject());
    // Read before another frame runs: the count may not rise even in the frame that carries out
    // the destruction.
    int before = *counter;
    f.seconds(3);
    EXPECT_EQ(*counter, before);
    // Three seconds would have ended both waits, so an empty list means that the sequences were
    // dropped and not merely late.
    EXPECT_EQ(f.scene->sequences().waiting(), 0u);
    delete counter;
}

TEST(Sequences, EndWithTheScene) {
    auto f = std::make_unique<SceneFixture>();
    auto& s = f->scene->create("s").addComponent<Steps>();
    // Waits far longer than the test, so the sequence is surely still suspended when the scene
    // goes.
    s.run(100, 100);
    EXPECT_EQ(f->scene->sequences().waiting(), 1u);
    f.reset();  // unloading destroys the waiting frame; the sanitizer build checks no leak
}

}  // namespace
}  // namespace hr
