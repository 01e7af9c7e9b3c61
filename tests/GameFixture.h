// What the game's scene fixtures built in code share: an engine with an in-memory store that
// records the haptic patterns and sounds asked of it (sources know the game's clip lengths), and
// frames of 1/60 s.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameClips.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace hr::test {

struct GameFixture {
    Engine engine;
    std::unique_ptr<Store> store = Store::inMemory();
    std::vector<HapticPattern> haptics;
    std::vector<std::string> sounds;  // clip names
    Scene* s = nullptr;

    GameFixture() {
        useClips(gameClips());
        engine.services().log.setEcho(false);
        engine.setStore(store.get());
        engine.haptics().addListener([this](HapticPattern p) { haptics.push_back(p); });
        engine.audio().addListener([this](const SoundPlay& p) { sounds.emplace_back(p.clip); });
    }

    // Copies of a template made at run time.
    std::vector<SceneObject*> copiesOf(std::string_view name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : s->objects())
            if (o->name() == name && !o->isDestroying()) out.push_back(o);
        return out;
    }

    int32_t stored(std::string_view key) const { return store->get(key); }
    int count(HapticPattern p) const { return static_cast<int>(std::count(haptics.begin(), haptics.end(), p)); }
    int count(const std::string& clip) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
    }
    double now() { return engine.services().time.time; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
    }
    void until(double t) {
        while (now() < t - 1e-6) engine.frame(1.0f / 60);
    }
    void seconds(double sec) { until(now() + sec); }
};

}  // namespace hr::test
