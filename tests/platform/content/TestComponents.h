// Component types for the content tests (the game's behaviours live elsewhere), the fixture
// folder and a scratch folder for files written by a test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/CoreComponents.h"
#include "platform/content/SceneLoader.h"

namespace hr::test {

struct Sprinkler : Component {
    static constexpr std::string_view kTypeName = "Sprinkler";
    float flow = -1;
    ObjectRef source;
    static void describe(Fields<Sprinkler>& f) { f.add("flow", &Sprinkler::flow).add("source", &Sprinkler::source); }
};

struct Mower : Behaviour {
    static constexpr std::string_view kTypeName = "Mower";
    float speed = 0;
    int32_t laps = -1;
    std::string label;
    bool loud = false;
    Color tint{};
    Vec2 offset{};
    ObjectRef target;
    ComponentRef<Sprinkler> buddy;
    ObjectRef hay;
    std::vector<Vec3> stops;
    std::vector<ObjectRef> friends;

    static void describe(Fields<Mower>& f) {
        f.add("speed", &Mower::speed)
            .add("laps", &Mower::laps)
            .add("label", &Mower::label)
            .add("loud", &Mower::loud)
            .add("tint", &Mower::tint)
            .add("offset", &Mower::offset)
            .add("target", &Mower::target)
            .add("buddy", &Mower::buddy)
            .add("hay", &Mower::hay)
            .add("stops", &Mower::stops)
            .add("friends", &Mower::friends);
    }
    FieldProblem validate(const ComponentRegistry&) const {
        if (speed < 0) return {"speed", "must not be negative"};
        if (const Sprinkler* s = buddy.get(); s && s->flow < 0) return {"buddy", "its sprinkler has no flow"};
        return {};
    }

    static inline int loads = 0;
    static inline int starts = 0;
    static inline bool everythingSetAtLoad = true;
    static void reset() {
        loads = starts = 0;
        everythingSetAtLoad = true;
    }
    // Every fixture mower sets laps and a target and every sprinkler a flow, so a load hook
    // that sees a default value ran before the loader was done.
    void load() override {
        ++loads;
        std::vector<Mower*> mowers;
        scene().findObjectsOfType(mowers);
        for (Mower* m : mowers) everythingSetAtLoad = everythingSetAtLoad && m->laps != -1 && m->target;
        std::vector<Sprinkler*> sprinklers;
        scene().findObjectsOfType(sprinklers);
        for (Sprinkler* s : sprinklers) everythingSetAtLoad = everythingSetAtLoad && s->flow >= 0;
    }
    void start() override { ++starts; }
};

// Counts attach and destroy calls, to see what a rejected scene does to its components.
struct Lifecycle : Component {
    static constexpr std::string_view kTypeName = "Lifecycle";
    static inline int attached = 0;
    static inline int destroyed = 0;
    void onAttach() override { ++attached; }
    void onDestroy() override { ++destroyed; }
};

inline ComponentRegistry testRegistry() {
    ComponentRegistry r;
    registerCoreComponents(r);
    r.add<Mower>();
    r.add<Sprinkler>();
    r.add<Lifecycle>();
    return r;
}

inline std::filesystem::path dataDir() { return std::filesystem::path(HR_SOURCE_DIR) / "tests/platform/content/data"; }

inline LoadOptions dataOptions() {
    LoadOptions o;
    o.templatesDir = dataDir() / "templates";
    return o;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hr_content_XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("cannot make a scratch folder");
        path = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::path p = path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

}  // namespace hr::test
