/*
 * Pins the order in which the engine calls component hooks: load, start, physics step, frame, late
 * frame. Probes write each call into a shared Recorder as "who:hook", and the tests compare that
 * log after running frames. Other small components create objects in mid-frame, count steps
 * against frames, or override no hook at all.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace hr {
namespace {

using test::Recorder;
using test::SceneFixture;

struct Probe : Behaviour {
    static constexpr std::string_view kTypeName = "Probe";
    // Load runs inside addComponent, before a caller can set fields, so the recorder and the
    // name for the next probe are set up front.
    static inline Recorder* nextRec = nullptr;
    static inline std::string nextWho;
    // Copied from the statics when the probe is constructed, so setting them for the next probe
    // leaves earlier ones unchanged.
    Recorder* rec = nextRec;
    std::string who = nextWho;
    void load() override { rec->add(who, "load"); }
    void start() override { rec->add(who, "start"); }
    void physicsStep() override { rec->add(who, "step"); }
    void frame() override { rec->add(who, "frame"); }
    void lateFrame() override { rec->add(who, "late"); }
};

struct Probe;
// Creates a probe from inside its own frame hook, once only. Its rec must be set before the first
// frame runs, as the hook hands it on to the probe.
struct Maker : Behaviour {
    static constexpr std::string_view kTypeName = "Maker";
    Recorder* rec;
    bool made = false;
    void frame() override {
        if (made) return;
        made = true;
        Probe::nextRec = rec;
        Probe::nextWho = "late";
        scene().create("late").addComponent<Probe>();
    }
};

struct Stepper : Behaviour {
    static constexpr std::string_view kTypeName = "Stepper";
    int steps = 0, frames = 0;
    void physicsStep() override { ++steps; }
    void frame() override { ++frames; }
};

struct Quiet : Behaviour {
    static constexpr std::string_view kTypeName = "Quiet";
};

// Sets the statics first because addComponent runs load, which already writes to the recorder. The
// recorder is held by pointer and must outlive the probe's hooks.
Probe& addProbe(Scene& s, Recorder& rec, const std::string& who) {
    Probe::nextRec = &rec;
    Probe::nextWho = who;
    return s.create(who).addComponent<Probe>();
}

TEST(HookOrder, AllStartsOfALoadedSceneRunBeforeAnyStepOrFrame) {
    Engine engine;
    Recorder rec;
    auto scene = std::make_unique<Scene>(engine.services(), 1);
    // Between beginLoading and finishLoading objects get their load hook but no start, which is
    // why both loads come before either start in the log.
    scene->beginLoading();
    addProbe(*scene, rec, "a");
    addProbe(*scene, rec, "b");
    scene->finishLoading();
    engine.setScene(std::move(scene));
    // At 50 physics steps a second, 0.02 s is one step, so each hook shows up once per probe.
    engine.frame(0.02f);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"a:load", "b:load", "a:start", "b:start", "a:step", "b:step",
                                                   "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST(HookOrder, ObjectMadeDuringAFrameStartsBeforeItsFirstFrame) {
    SceneFixture f;
    Recorder rec;
    f.scene->create("maker").addComponent<Maker>().rec = &rec;
    f.frames(1);
    // Its load hook ran when it was made, its start in the next frame before its hooks.
    ASSERT_FALSE(rec.calls.empty());
    f.frames(2);
    auto first = [&](const std::string& c) {
        return std::find(rec.calls.begin(), rec.calls.end(), c) - rec.calls.begin();
    };
    EXPECT_LT(first("late:load"), first("late:start"));
    EXPECT_LT(first("late:start"), first("late:frame"));
    EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "late:start"), 1);
}

TEST(HookOrder, InactiveObjectGetsNoHooksAndStartsWhenActivated) {
    SceneFixture f;
    Recorder rec;
    Probe& p = addProbe(*f.scene, rec, "p");
    p.sceneObject().setActive(false);
    f.frames(3);
    // Load ran inside addComponent, before the object was switched off; three inactive frames add
    // nothing to it.
    EXPECT_EQ(rec.calls, std::vector<std::string>{"p:load"});
    p.sceneObject().setActive(true);
    f.frames(1);
    EXPECT_EQ(rec.calls[1], "p:start");
    EXPECT_NE(std::find(rec.calls.begin(), rec.calls.end(), "p:frame"), rec.calls.end());
}

TEST(HookOrder, PhysicsStepsFollowScaledTime) {
    SceneFixture f;
    auto& s = f.scene->create("s").addComponent<Stepper>();
    f.seconds(1.0);
    // One second at time scale 1 in steps of 0.02 s: 1 / 0.02 = 50.
    EXPECT_EQ(s.steps, 50);
    f.engine.services().time.timeScale = 0;
    int before = s.steps;
    f.frames(30);
    EXPECT_EQ(s.steps, before) << "no steps at time scale 0";
    // 60 frames from the first second plus the 30 at time scale 0.
    EXPECT_EQ(s.frames, 90) << "frame hooks still run at time scale 0";
}

TEST(HookOrder, HookMaskSkipsTypesWithoutAFrameHook) {
    // The mask is kept per component type and has a bit for a hook the type overrides; Quiet
    // overrides none, Probe has frame.
    EXPECT_EQ(componentType<Quiet>().hooks & kHookFrame, 0u);
    EXPECT_NE(componentType<Probe>().hooks & kHookFrame, 0u);
}

}  // namespace
}  // namespace hr
