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
    Recorder* rec = nextRec;
    std::string who = nextWho;
    void load() override { rec->add(who, "load"); }
    void start() override { rec->add(who, "start"); }
    void physicsStep() override { rec->add(who, "step"); }
    void frame() override { rec->add(who, "frame"); }
    void lateFrame() override { rec->add(who, "late"); }
};

struct Probe;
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

Probe& addProbe(Scene& s, Recorder& rec, const std::string& who) {
    Probe::nextRec = &rec;
    Probe::nextWho = who;
    return s.create(who).addComponent<Probe>();
}

TEST(HookOrder, AllStartsOfALoadedSceneRunBeforeAnyStepOrFrame) {
    Engine engine;
    Recorder rec;
    auto scene = std::make_unique<Scene>(engine.services(), 1);
    scene->beginLoading();
    addProbe(*scene, rec, "a");
    addProbe(*scene, rec, "b");
    scene->finishLoading();
    engine.setScene(std::move(scene));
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
    EXPECT_EQ(s.steps, 50);
    f.engine.services().time.timeScale = 0;
    int before = s.steps;
    f.frames(30);
    EXPECT_EQ(s.steps, before) << "no steps at time scale 0";
    EXPECT_EQ(s.frames, 90) << "frame hooks still run at time scale 0";
}

// A frame hook that waits on a flag, asleep or awake; what it sees must be the same.
struct Waiter : Behaviour {
    static constexpr std::string_view kTypeName = "Waiter";
    static inline bool flag = false;
    Recorder* rec = nullptr;
    std::string who;
    bool sleeps = true;
    void frame() override {
        if (flag) rec->add(who, std::to_string(services().time.frameCount).c_str());
        if (sleeps) sleepUntil(flag);
    }
};

// Raises or lowers the waiters' flag from its own frame hook, in the frames listed.
struct FlagSetter : Behaviour {
    static constexpr std::string_view kTypeName = "FlagSetter";
    std::vector<std::pair<uint64_t, bool>> at;
    void frame() override {
        for (auto [frame, value] : at)
            if (services().time.frameCount == frame) Waiter::flag = value;
    }
};

std::vector<std::string> playWaiters(bool sleeps) {
    SceneFixture f;
    Recorder rec;
    Waiter::flag = false;
    std::vector<Waiter*> waiters;
    auto addWaiter = [&](const std::string& who) {
        auto& w = f.scene->create(who).addComponent<Waiter>();
        w.rec = &rec;
        w.who = who;
        w.sleeps = sleeps;
        waiters.push_back(&w);
    };
    addWaiter("w0");
    f.scene->create("raise").addComponent<FlagSetter>().at = {{3, true}};
    addWaiter("w1");
    f.scene->create("lower").addComponent<FlagSetter>().at = {{5, false}, {12, false}};
    addWaiter("w2");
    addWaiter("w3");
    f.frames(6);
    f.scene->destroy(waiters[3]->sceneObject());  // asleep when it goes
    waiters[1]->setEnabled(false);
    f.frames(2);
    Waiter::flag = true;  // between frames, with one waiter disabled
    f.frames(2);
    waiters[1]->setEnabled(true);
    f.frames(3);
    Waiter::flag = false;
    return rec.calls;
}

TEST(HookOrder, SleepingFrameHooksSeeTheirFlagWhenAnAwakeOneWould) {
    const std::vector<std::string> awake = playWaiters(false);
    EXPECT_EQ(playWaiters(true), awake);
    // Raised in the middle of frame 3: the waiters after the raiser see it in frame 3, the one
    // before it in frame 4; lowered in the middle of frame 5, raised again between frames.
    EXPECT_EQ(std::vector<std::string>(awake.begin(), awake.begin() + 8),
              (std::vector<std::string>{"w1:3", "w2:3", "w3:3", "w0:4", "w1:4", "w2:4", "w3:4", "w0:5"}));
}

TEST(HookOrder, HookMaskSkipsTypesWithoutAFrameHook) {
    EXPECT_EQ(componentType<Quiet>().hooks & kHookFrame, 0u);
    EXPECT_NE(componentType<Probe>().hooks & kHookFrame, 0u);
}

}  // namespace
}  // namespace hr
