#include "app/GameContent.h"

#include <cstdlib>

#include "levelflow/LoadingSceneScript.h"
#include "platform/content/CoreComponents.h"
#ifdef HR_PHYSICS
#include "platform/physics/PhysicsComponents.h"
#endif
#ifdef HR_NAVIGATION
#include "platform/navigation/NavigationComponents.h"
#endif
#ifdef HR_UI
#include "platform/ui/UiComponents.h"
#endif
#ifdef HR_ANIMATION
#include "platform/animation/AnimationComponents.h"
#endif
#ifdef HR_RENDER
#include "platform/render/RenderComponents.h"
#endif
#ifdef HR_GAME
#include "game/GameComponents.h"
#endif

namespace hr {

void registerAllComponents(ComponentRegistry& r) {
    registerCoreComponents(r);
#ifdef HR_PHYSICS
    registerPhysicsComponents(r);
#endif
#ifdef HR_NAVIGATION
    registerNavigationComponents(r);
#endif
#ifdef HR_UI
    registerUiComponents(r);
#endif
#ifdef HR_ANIMATION
    registerAnimationComponents(r);
#endif
#ifdef HR_RENDER
    registerRenderComponents(r);
#endif
    r.add<LoadingSceneScript>();
#ifdef HR_GAME
    registerGameComponents(r);
#endif
}

std::filesystem::path GameContent::contentDir() {
    if (const char* env = std::getenv("HR_CONTENT_DIR"); env && *env) return env;
    return HR_CONTENT_DIR;
}

bool GameContent::init(std::string& error, const std::function<void(ComponentRegistry&)>& extraTypes) {
    registerAllComponents(registry_);
    if (extraTypes) extraTypes(registry_);
    std::filesystem::path dir = contentDir();
    options_.templatesDir = dir / "templates";
    error = list_.load(dir / "scenes" / "scenes.json");
    return error.empty();
}

SceneBuilder GameContent::builder() const { return sceneListBuilder(list_, registry_, options_); }

std::unique_ptr<Scene> GameContent::loadFile(const std::filesystem::path& file, int index, Services& services,
                                             std::string& error) const {
    LoadResult r = loadSceneFile(file, index, services, registry_, options_);
    if (!r) error = r.error;
    return std::move(r.scene);
}

}  // namespace hr
