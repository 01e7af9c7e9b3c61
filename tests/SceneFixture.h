// A small engine fixture: an empty scene driven frame by frame at 1/60 s.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace hr::test {

struct SceneFixture {
    Engine engine;
    Scene* scene;

    SceneFixture() {
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<Scene>(engine.services(), 1, "fixture"));
        scene = engine.scene();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs frames until scaled time has advanced by at least `seconds`.
    void seconds(double s, float dt = 1.0f / 60) {
        double end = engine.services().time.time + s - 1e-6;
        while (engine.services().time.time < end) engine.frame(dt);
    }
    double now() const { return const_cast<Engine&>(engine).services().time.time; }
};

// Records hook calls as "name:hook" lines.
struct Recorder {
    std::vector<std::string> calls;
    void add(const std::string& who, const char* hook) { calls.push_back(who + ":" + hook); }
};

}  // namespace hr::test
