// A zone that runs calls when an object of its tag comes in or goes out, once per object
// however many colliders it brings.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/TriggerCalls.h"

namespace hr {
namespace {

// Stands at the receiving end of the zone's calls. describe() publishes both methods under the
// names the zone refers to as text, and heard keeps the calls in order, so a repeated or missing
// call shows up in a comparison.
struct Gate : Behaviour {
    static constexpr std::string_view kTypeName = "Gate";
    std::vector<std::string> heard;
    void open() { heard.push_back("open"); }
    void close() { heard.push_back("close"); }
    static void describe(Fields<Gate>& f) { f.operation("open", &Gate::open).operation("close", &Gate::close); }
};

struct ZoneFixture : test::PhysicsFixture {
    Gate* gate;
    TriggerCalls* zone;
    ZoneFixture() {
        gate = &scene->create("Gate").addComponent<Gate>();
        SceneObject& pad = boxObject("Pad", {0, 0, 0}, {2, 2, 2}, true);
        zone = &pad.addComponent<TriggerCalls>();
        zone->tag = "Player";
        zone->onEnter = {{"Gate", "open", {}, {}}};
        zone->onExit = {{"Gate", "close", {}, {}}};
    }
    // Starts at x = 10, well clear of the pad, which spans -1 to 1. Its two boxes give two
    // contacts with the pad for one object, and the body is kinematic, so the tests place it with
    // setPosition.
    SceneObject& visitor(const std::string& tag) {
        SceneObject& o = boxObject("Visitor " + tag, {10, 0, 0}, {1, 1, 1}, false);
        o.setTag(tag);
        box(o, {1.2f, 1.2f, 1.2f}, true);  // a second collider, as the vehicle has
        body(o, true);
        return o;
    }
};

TEST(TriggerCalls, RunsOnceAsAnObjectOfItsTagComesAndGoes) {
    ZoneFixture f;
    SceneObject& player = f.visitor("Player");
    SceneObject& other = f.visitor("Other");
    f.steps(2);
    other.setPosition({0, 0, 0});
    f.steps(3);
    EXPECT_TRUE(f.gate->heard.empty()) << "another tag does nothing";
    player.setPosition({0.5f, 0, 0});
    f.steps(3);
    EXPECT_EQ(f.gate->heard, std::vector<std::string>{"open"}) << "two colliders, one call";
    // The small box now begins at 1.55 - 0.5 = 1.05, outside the pad, and the big one at 1.55 -
    // 0.6 = 0.95, still inside. One contact ends but the object has not left, so no close may
    // follow.
    player.setPosition({1.55f, 0, 0});  // only the bigger collider still touches
    f.steps(3);
    EXPECT_EQ(f.gate->heard, std::vector<std::string>{"open"});
    player.setPosition({10, 0, 0});
    f.steps(3);
    EXPECT_EQ(f.gate->heard, (std::vector<std::string>{"open", "close"}));
}

TEST(TriggerCalls, TheLoaderCheckNamesWhatIsMissing) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    registry.add<Gate>();
    ZoneFixture f;
    EXPECT_EQ(f.zone->validate(registry).problem, "");
    f.zone->onExit = {{"Gate", "slam", {}, {}}};
    EXPECT_EQ(f.zone->validate(registry).problem, "target \"Gate\" has no operation \"slam\"");
    // The unknown operation in onExit is still there, so this also pins the order of the checks:
    // the empty tag is reported first.
    f.zone->tag.clear();
    EXPECT_EQ(f.zone->validate(registry).field, "tag");
    EXPECT_EQ(f.zone->validate(registry).problem, "name the tag whose contacts set the zone off");
    EXPECT_NE(registry.find("TriggerCalls"), nullptr);
}

}  // namespace
}  // namespace hr
