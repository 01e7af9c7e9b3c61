// Grass scenes for the fire tests: the fixture scene file (a row, blocked rows and a grid,
// made from the game's own patch template) or patches made in code, stepped at 1/60 s, with a
// record of each patch's tag changes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "fieldobjects/CollectScript.h"
#include "game/GameShapes.h"
#include "grass/GrassScript.h"
#include "levelflow/GameManagerScript.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/content/CoreComponents.h"
#include "platform/content/SceneLoader.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderComponents.h"
#include "ui/UIScript.h"

namespace hr::test {

inline std::filesystem::path sourceDir() { return HR_SOURCE_DIR; }

struct GrassFixture {
    Engine engine;
    std::map<std::string, std::vector<std::pair<double, std::string>>> tags;  // name → (time, tag)

    GrassFixture() {
        UIScript::LevelStart = false;
        GameManagerScript::LevelFailed = false;
        engine.services().log.setEcho(false);
        AnimationLibrary::shared().setDirectory(sourceDir() / "content" / "animations");
    }
    ~GrassFixture() {
        UIScript::LevelStart = false;
        GameManagerScript::LevelFailed = false;
    }

    // Loads tests/grass/data/<name> with the game's templates; the start hooks run on the first frame.
    void load(const std::string& name) {
        ComponentRegistry registry;
        registerCoreComponents(registry);
        registerPhysicsComponents(registry);
        registerRenderComponents(registry);
        registerGameShapes();  // the patch template's looks
        registerNavigationComponents(registry);
        registerAnimationComponents(registry);
        registry.add<GrassScript>();
        registry.add<CollectScript>();  // the patches' hay pieces
        LoadOptions options;
        options.templatesDir = sourceDir() / "content" / "templates";
        LoadResult r =
            loadSceneFile(sourceDir() / "tests" / "grass" / "data" / name, 1, engine.services(), registry, options);
        ASSERT_TRUE(r) << r.error;
        engine.setScene(std::move(r.scene));
    }

    // An empty scene for patches made in code.
    void empty() { engine.setScene(std::make_unique<Scene>(engine.services(), 1, "grass")); }

    // A bare patch: a trigger (or solid) box and a GrassScript.
    GrassScript& patch(const std::string& name, Vec3 at, bool start = false, bool trigger = true) {
        SceneObject& o = scene().create(name);
        o.setTag("Grass");
        o.setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({1, 0.4f, 1});
        box.setTrigger(trigger);
        auto& g = o.addComponent<GrassScript>();
        g.ThisisStart = start;
        return g;
    }

    Scene& scene() { return *engine.scene(); }
    SceneObject& object(std::string_view name) {
        SceneObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    const std::string& tag(std::string_view name) { return object(name).tag(); }
    double now() { return engine.services().time.time; }

    void frame() {
        engine.frame(1.0f / 60);
        for (SceneObject* o : scene().objects()) {
            auto& seen = tags[o->name()];
            if (seen.empty() || seen.back().second != o->tag()) seen.emplace_back(now(), o->tag());
        }
    }
    void until(double t) {
        while (now() < t - 1e-6) frame();
    }
    void seconds(double s) { until(now() + s); }

    // When the patch first carried `tag`, or -1.
    double firstTime(const std::string& name, std::string_view tag) {
        for (auto& [t, seen] : tags[name])
            if (seen == tag) return t;
        return -1;
    }
};

}  // namespace hr::test
