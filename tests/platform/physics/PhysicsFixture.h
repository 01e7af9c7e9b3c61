// Scenes for the physics tests: an engine stepped one physics step per frame, small makers
// for colliders and bodies, and a behaviour that writes down the trigger hooks it hears.
#pragma once

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace hr::test {

// Lines of "listener:hook:other", where other is the other collider's object.
struct ContactLog : Behaviour {
    static constexpr std::string_view kTypeName = "ContactLog";
    std::vector<std::string>* lines = nullptr;
    void note(const char* hook, Collider& other) {
        lines->push_back(sceneObject().name() + ":" + hook + ":" + other.sceneObject().name());
    }
    void triggerEnter(Collider& other) override { note("enter", other); }
    void triggerStay(Collider& other) override { note("stay", other); }
    void triggerExit(Collider& other) override { note("exit", other); }
};

// Drives a body at a set velocity every physics step, as the vehicle does.
struct Driver : Behaviour {
    static constexpr std::string_view kTypeName = "Driver";
    Vec3 velocity;
    void physicsStep() override { sceneObject().getComponent<RigidBody>()->setVelocity(velocity); }
};

struct PhysicsFixture : SceneFixture {
    std::vector<std::string> log;

    static constexpr float kStep = 0.02f;
    void steps(int n) { frames(n, kStep); }  // one physics step per frame
    PhysicsWorld& world() { return scene->system<PhysicsWorld>(); }

    SceneObject& object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = scene->create(name, parent);
        o.setPosition(position);
        return o;
    }
    BoxCollider& box(SceneObject& o, Vec3 size, bool trigger) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    SceneObject& boxObject(const std::string& name, Vec3 position, Vec3 size, bool trigger,
                           SceneObject* parent = nullptr) {
        SceneObject& o = object(name, position, parent);
        box(o, size, trigger);
        return o;
    }
    RigidBody& body(SceneObject& o, bool kinematic, bool gravity = false) {
        auto& b = o.addComponent<RigidBody>();
        b.setKinematic(kinematic);
        b.setUseGravity(gravity);
        return b;
    }
    ContactLog& listen(SceneObject& o) {
        auto& l = o.addComponent<ContactLog>();
        l.lines = &log;
        return l;
    }
    size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
    std::string hitName(Vec3 origin, Vec3 dir, float maxDistance) {
        auto hit = world().raycast(origin, dir, maxDistance);
        return hit ? hit->object->name() : "";
    }
};

}  // namespace hr::test
