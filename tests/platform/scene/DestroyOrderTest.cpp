// Destruction takes an object or behaviour out of every list it is in, wherever it stands, and
// what stays keeps its order: objects in creation order, hooks in start order, sleepers waking
// at their places.
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"

namespace hr {
namespace {
namespace leaving {

using test::Recorder;
using test::SceneFixture;

struct Witness : Behaviour {
    static constexpr std::string_view kTypeName = "Witness";
    Recorder* rec = nullptr;
    void start() override { rec->add(sceneObject().name(), "start"); }
    void physicsStep() override { rec->add(sceneObject().name(), "step"); }
    void frame() override { rec->add(sceneObject().name(), "frame"); }
    void lateFrame() override { rec->add(sceneObject().name(), "late"); }
};

// Sleeps on the shared flag until it is raised, then says so every frame.
struct Napper : Behaviour {
    static constexpr std::string_view kTypeName = "Napper";
    static inline bool flag = false;
    Recorder* rec = nullptr;
    void frame() override {
        if (flag)
            rec->add(sceneObject().name(), "nap");
        else
            sleepUntil(flag);
    }
};

// Raises the nappers' flag from its frame hook, in the middle of the frame hooks.
struct Raiser : Behaviour {
    static constexpr std::string_view kTypeName = "Raiser";
    bool armed = false;
    void frame() override {
        if (armed) Napper::flag = true;
    }
};

constexpr int kObjects = 100;
constexpr int kRaiserBefore = 50;  // the raiser is made between o49 and o50
bool dormant(int i) { return i % 7 == 3; }
bool napper(int i) { return i % 5 == 0 && !dormant(i); }
std::string nameOf(int i) { return (i < 10 ? "o0" : "o") + std::to_string(i); }

std::vector<std::string> only(const std::vector<std::string>& calls, std::initializer_list<const char*> hooks) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        for (const char* h : hooks)
            if (c.ends_with(std::string(":") + h)) out.push_back(c);
    return out;
}

struct Case {
    const char* name;
    std::function<bool(int)> goes;
    bool byComponent;  // destroys the Witness (and the Napper) rather than the object
};

TEST(Destruction, LeaversGoFromEveryListAndTheRestKeepTheirOrder) {
    const Case cases[] = {
        {"one from the middle", [](int i) { return i == 55; }, false},
        {"every third", [](int i) { return i % 3 == 0; }, false},
        {"the first forty", [](int i) { return i < 40; }, false},
        {"all but the last", [](int i) { return i < kObjects - 1; }, false},
        {"every other, by component", [](int i) { return i % 2 == 1; }, true},
    };
    constexpr float kStep = 0.02f;  // one physics step a frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f;
        Recorder rec;
        Napper::flag = false;
        std::vector<SceneObject*> objects;
        Raiser* raiser = nullptr;
        for (int i = 0; i < kObjects; ++i) {
            if (i == kRaiserBefore) raiser = &f.scene->create("raiser").addComponent<Raiser>();
            SceneObject& o = f.scene->create(nameOf(i));
            o.addComponent<Witness>().rec = &rec;
            if (napper(i)) o.addComponent<Napper>().rec = &rec;
            if (dormant(i)) o.setActive(false);
            objects.push_back(&o);
        }
        f.frames(2, kStep);  // the nappers fall asleep
        for (int i = 0; i < kObjects; ++i) {
            if (!c.goes(i)) continue;
            if (!c.byComponent) {
                f.scene->destroy(*objects[i]);
                continue;
            }
            f.scene->destroy(*objects[i]->getComponent<Witness>());
            if (Napper* n = objects[i]->getComponent<Napper>()) f.scene->destroy(*n);
        }
        f.frames(1, kStep);
        for (int i = 0; i < kObjects; ++i)
            if (dormant(i) && (c.byComponent || !c.goes(i))) objects[i]->setActive(true);
        for (const char* n : {"n0", "n1", "n2"}) f.scene->create(n).addComponent<Witness>().rec = &rec;

        // What should stay, in creation order, and its hooks in start order.
        std::vector<std::string> kept, started, hooked, napsAfterRaiser, naps;
        for (int i = 0; i < kObjects; ++i) {
            if (i == kRaiserBefore) kept.push_back("raiser");
            bool objectStays = c.byComponent || !c.goes(i);
            if (objectStays) kept.push_back(nameOf(i));
            if (c.goes(i)) continue;
            if (dormant(i)) {
                started.push_back(nameOf(i));
                continue;
            }
            hooked.push_back(nameOf(i));
            if (napper(i)) {
                naps.push_back(nameOf(i));
                if (i >= kRaiserBefore) napsAfterRaiser.push_back(nameOf(i));
            }
        }
        for (const char* n : {"n0", "n1", "n2"}) kept.push_back(n), started.push_back(n);
        hooked.insert(hooked.end(), started.begin(), started.end());
        auto calls = [](const std::vector<std::string>& names, const char* hook) {
            std::vector<std::string> out;
            for (const std::string& n : names) out.push_back(n + ":" + hook);
            return out;
        };
        auto framesWith = [&](const std::vector<std::string>& napping) {
            std::vector<std::string> out;
            for (const std::string& n : hooked) {
                out.push_back(n + ":frame");
                if (std::find(napping.begin(), napping.end(), n) != napping.end()) out.push_back(n + ":nap");
            }
            return out;
        };

        std::vector<std::string> listed;
        for (const SceneObject* o : f.scene->objects()) {
            EXPECT_FALSE(o->isDestroying()) << o->name();
            listed.push_back(o->name());
        }
        EXPECT_EQ(listed, kept);
        EXPECT_EQ(f.scene->objects().size(), kept.size());

        rec.calls.clear();
        raiser->armed = true;
        f.frames(1, kStep);
        EXPECT_EQ(only(rec.calls, {"start"}), calls(started, "start"));
        EXPECT_EQ(only(rec.calls, {"step"}), calls(hooked, "step"));
        // The nappers after the raiser see the flag in this frame, those before it in the next.
        EXPECT_EQ(only(rec.calls, {"frame", "nap"}), framesWith(napsAfterRaiser));
        EXPECT_EQ(only(rec.calls, {"late"}), calls(hooked, "late"));
        rec.calls.clear();
        f.frames(1, kStep);
        EXPECT_EQ(only(rec.calls, {"frame", "nap"}), framesWith(naps));

        // The woken go too, from wherever waking put them back.
        for (const std::string& n : naps) f.scene->destroy(*f.scene->find(n));
        f.frames(1, kStep);
        std::erase_if(hooked, [&](const std::string& n) { return std::ranges::find(naps, n) != naps.end(); });
        rec.calls.clear();
        f.frames(1, kStep);
        EXPECT_EQ(only(rec.calls, {"frame", "nap"}), calls(hooked, "frame"));
    }
}

// Destroys two objects from its frame hook, one before it in the frame hooks and one after,
// and one it makes there, which goes before its start hook could run.
struct Doomsayer : Behaviour {
    static constexpr std::string_view kTypeName = "Doomsayer";
    std::vector<SceneObject*> victims;
    Recorder* rec = nullptr;
    void frame() override {
        if (victims.empty()) return;
        SceneObject& stillborn = scene().create("stillborn");
        stillborn.addComponent<Witness>().rec = rec;
        victims.push_back(&stillborn);
        for (SceneObject* v : victims) scene().destroy(*v);
        victims.clear();
    }
};

TEST(Destruction, WhatAHookDestroysKeepsItsHooksTillTheFrameEnds) {
    SceneFixture f;
    Recorder rec;
    auto make = [&](const char* name) -> SceneObject& {
        SceneObject& o = f.scene->create(name);
        o.addComponent<Witness>().rec = &rec;
        return o;
    };
    SceneObject& before = make("before");
    Doomsayer& d = f.scene->create("doomsayer").addComponent<Doomsayer>();
    SceneObject& after = make("after");
    f.frames(1);
    d.victims = {&before, &after};
    d.rec = &rec;
    rec.calls.clear();
    f.frames(1);
    EXPECT_EQ(only(rec.calls, {"frame", "late"}),
              (std::vector<std::string>{"before:frame", "after:frame", "before:late", "after:late"}));
    rec.calls.clear();
    f.frames(2);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(f.scene->objects().size(), 1u);
}

TEST(Destruction, ADestroyedTemplateIsNoLongerFound) {
    SceneFixture f;
    SceneObject& t = f.scene->createTemplate("Hay");
    f.scene->createTemplate("Bale");
    f.scene->destroy(t);
    f.frames(1);
    EXPECT_EQ(f.scene->findTemplate("Hay"), nullptr);
    ASSERT_NE(f.scene->findTemplate("Bale"), nullptr);
    SceneObject& copy = f.scene->instantiate(*f.scene->findTemplate("Bale"));
    EXPECT_EQ(copy.name(), "Bale");
}

}  // namespace leaving
}  // namespace
}  // namespace hr
