// A field to walk on: a scene fixture with helpers that make navigation objects and run frames
// while watching an agent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBox.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavWorld.h"

namespace hr::test {

struct NavFixture : SceneFixture {
    std::vector<std::string> logLines;

    NavFixture() {
        engine.services().log.addListener([this](std::string_view line) { logLines.emplace_back(line); });
    }

    NavWorld& world() { return scene->system<NavWorld>(); }

    // A flat field with its top at y = 0.
    NavGround& field(float side = 30) {
        NavGround& g = scene->create("Field").addComponent<NavGround>();
        g.size = {side, 0, side};
        return g;
    }
    NavBlocker& blocker(Vec3 center, Vec3 size, const std::string& name = "Blocker") {
        SceneObject& o = scene->create(name);
        o.setPosition(center);
        NavBlocker& b = o.addComponent<NavBlocker>();
        b.size = size;
        return b;
    }
    NavAgent& agent(Vec3 at, const std::string& name = "Villager") {
        SceneObject& o = scene->create(name);
        o.setPosition(at);
        return o.addComponent<NavAgent>();
    }
    NavObstacle& obstacle(Vec3 at, const std::string& shape, const std::string& name = "Patch") {
        SceneObject& o = scene->create(name);
        o.setPosition(at);
        NavObstacle& ob = o.addComponent<NavObstacle>();
        ob.shape = shape;
        return ob;
    }

    // Frames until `done` holds or `limit` seconds pass; calls `each` after every frame.
    bool runUntil(const std::function<bool()>& done, double limit, const std::function<void()>& each = {}) {
        const double end = now() + limit;
        while (now() < end) {
            frames(1);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }

    bool logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

inline float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace hr::test
