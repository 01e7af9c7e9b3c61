// The game's content as the app sees it: every component type a scene file may name, the
// scene list, and the loading of scene files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/content/SceneList.h"
#include "platform/content/SceneLoader.h"
#include "platform/engine/Engine.h"

namespace hr {

class GameContent {
public:
    // Finds the content folder (HR_CONTENT_DIR in the environment, else the source tree's),
    // registers the component types and reads the scene list.
    bool init(std::string& error, const std::function<void(ComponentRegistry&)>& extraTypes = {});

    int sceneCount() const { return list_.count(); }
    SceneBuilder builder() const;
    std::unique_ptr<Scene> loadFile(const std::filesystem::path& file, int index, Services& services,
                                    std::string& error) const;
    const ComponentRegistry& registry() const { return registry_; }
    // Gives the engine the scene list and puts the first scene in place: the file when one is
    // named, else scene `index`. Returns 0, or an exit code after a message on `err`.
    int startFirstScene(Engine& engine, int index, const std::string& sceneFile, int asIndex, std::ostream& err) const;
    static std::filesystem::path contentDir();
    // What the build makes from the content (sounds, the baked font, navigation tiles): the
    // build folder's own (HR_BUILT_DIR in the environment, else the one this binary was built in).
    static std::filesystem::path builtDir();
    // Where the clips made at build time are.
    static std::filesystem::path soundsDir();

private:
    ComponentRegistry registry_;
    SceneList list_;
    LoadOptions options_;
};

// Every component type of the engine layer and the game.
void registerAllComponents(ComponentRegistry& registry);

}  // namespace hr
