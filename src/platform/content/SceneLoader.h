// Loading scene files (see docs/scene-format.md). Bad content never throws to the caller: the
// result carries one message naming the file, the object and the problem.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/content/SceneList.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace hr {

// Every object (and template object) with this tag must carry a component of this type.
struct ContractRule {
    std::string tag;
    std::string component;
};

// An object a level must hold, found the way its behaviours find it: the first object tagged
// `tag`, or with no tag the first carrying `component`; with both, that first tagged object
// must carry the component. `what` says what it is to the game ("the vehicle").
struct RequiredObject {
    std::string tag;
    std::string component;
    std::string what;
};

// A check of the whole loaded scene for content that works but not as meant (fewer seats than
// passengers); returns what to warn about, naming the object, or an empty string. A warning goes
// to the log and the scene loads.
using SceneWarning = std::function<std::string(const Scene&)>;

struct LoadOptions {
    std::filesystem::path templatesDir = "content/templates";
    std::vector<ContractRule> contract;
    // Checked for the levels of a scene list: every scene after the loading scene at index 0.
    std::vector<RequiredObject> levelObjects;
    std::vector<SceneWarning> warnings;
    ContentLimits limits;
};

struct LoadResult {
    std::unique_ptr<Scene> scene;  // null when the file was rejected
    std::string error;
    explicit operator bool() const { return scene != nullptr; }
};

// Builds a scene from a file with hooks held back; the load hooks run once every object and
// field exists, the start hooks when the engine puts the scene in place.
LoadResult loadSceneFile(const std::filesystem::path& file, int index, Services& services,
                         const ComponentRegistry& registry, const LoadOptions& options);

// A scene builder for the engine's scene list; it also checks the levels' required objects.
// The registry must outlive it.
using SceneFileBuilder = std::function<std::unique_ptr<Scene>(int index, Services& services, std::string& error)>;
SceneFileBuilder sceneListBuilder(SceneList list, const ComponentRegistry& registry, LoadOptions options);

}  // namespace hr
