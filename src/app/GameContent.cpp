/*
 * Registers the component types, reads the scene list and makes scenes from an index or a file.
 * init must run first: it fills the registry, list and options that the other loading methods
 * read. Scenes from the list and scenes from a file both pass through prepared, so both answer the
 * pointer. startFirstScene then hands the engine the list's builder and either a loaded scene or a
 * request for an index.
 */
#include "app/GameContent.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommandLine.h"
#include "fieldobjects/PeopleScript.h"
#include "game/GameClips.h"
#include "game/GameComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/content/CoreComponents.h"
#include "platform/navigation/NavLayerStore.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/TriggerCalls.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/store/Store.h"
#include "platform/widgets/ScreenSystem.h"
#include "platform/widgets/UiComponents.h"
#include "vehicle/PlayerScript.h"

namespace hr {

void registerAllComponents(ComponentRegistry& r) {
    registerCoreComponents(r);
    registerPhysicsComponents(r);
    registerNavigationComponents(r);
    registerUiComponents(r);
    registerAnimationComponents(r);
    registerAudioComponents(r);
    registerRenderComponents(r);
    registerGameComponents(r);
}

// Each villager picked up takes a seat figure of its own: a delivery uses its seat up.
static std::string seatsForVillagers(const Scene& scene) {
    std::vector<PeopleScript*> villagers;
    scene.findObjectsOfType(villagers);
    const PlayerScript* vehicle = scene.findObjectOfType<PlayerScript>();
    // A scene without a vehicle has no seats to check, and an empty text means no warning.
    if (!vehicle) return {};
    // Entries that point at nothing are not seats: a list of five with two unset counts as 3.
    const auto seats = std::count_if(vehicle->sittingpeople.begin(), vehicle->sittingpeople.end(),
                                     [](ObjectRef seat) { return static_cast<bool>(seat); });
    // As many seats as villagers is enough: 3 for 3 is silent, 2 for 3 warns.
    if (static_cast<size_t>(seats) >= villagers.size()) return {};
    return "object \"" + vehicle->sceneObject().name() + "\": component PlayerScript: " + std::to_string(seats) +
           " seat figures in \"sittingpeople\" for " + std::to_string(villagers.size()) +
           " villagers; a villager picked up past the last seat rides unseen and holds up the drop-off";
}

std::filesystem::path GameContent::contentDir() {
    // A variable that is set but empty counts as unset. The quoted name is the environment
    // variable; the bare one below is a macro fixed at build time.
    if (const char* env = std::getenv("HR_CONTENT_DIR"); env && *env) return env;
    return HR_CONTENT_DIR;
}

std::filesystem::path GameContent::builtDir() {
    if (const char* env = std::getenv("HR_BUILT_DIR"); env && *env) return env;
    return HR_BUILT_DIR;
}

std::filesystem::path GameContent::soundsDir() { return builtDir() / "sounds"; }

bool GameContent::init(std::string& error, const std::function<void(ComponentRegistry&)>& extraTypes) {
    useClips(gameClips(), gameKindLevels());
    registerAllComponents(registry_);
    // Runs after the game's own types are in and before a scene can be loaded, so scene files may
    // name the extra types.
    if (extraTypes) extraTypes(registry_);
    std::filesystem::path dir = contentDir();
    options_.templatesDir = dir / "templates";
    // This library and the navigation store are shared objects, not members: another GameContent's
    // init in the same process points them at its folders.
    AnimationLibrary::shared().setDirectory(dir / "animations");
    NavLayerStore::shared().setDirectory(builtDir() / "navmesh");
    // A patch the fire and the vehicle can find must be a patch.
    options_.contract = {{"Grass", "GrassScript"}};
    options_.levelObjects = levelObjects();
    options_.warnings = {seatsForVillagers};
    // load returns its message, empty on success, so `error` is overwritten either way.
    error = list_.load(dir / "scenes" / "scenes.json");
    return error.empty();
}

// Every scene answers the pointer: buttons and the joystick first, then colliders.
static std::unique_ptr<Scene> prepared(std::unique_ptr<Scene> scene) {
    // A failed load arrives as null and goes back as null, which is how the caller tells failure.
    if (scene) {
        scene->system<ScreenSystem>();
        scene->system<PointerSystem>();
    }
    return scene;
}

SceneBuilder GameContent::builder() const {
    auto build = sceneListBuilder(list_, registry_, options_);
    // The function holds its own copy of `build`, so it can be called after builder() has
    // returned.
    return [build](int index, Services& services, std::string& error) {
        // A scene change is a save point: what the last scene earned is on the disk from now on.
        if (services.store) services.store->sync();
        return prepared(build(index, services, error));
    };
}

std::unique_ptr<Scene> GameContent::loadFile(const std::filesystem::path& file, int index, Services& services,
                                             std::string& error) const {
    LoadResult r = loadSceneFile(file, index, services, registry_, options_);
    // `error` is written only on failure; on success it keeps what the caller had in it.
    if (!r) error = r.error;
    return prepared(std::move(r.scene));
}

int GameContent::startFirstScene(Engine& engine, int index, const std::string& sceneFile, int asIndex,
                                 std::ostream& err) const {
    // Set even when a file is named, so that the engine can still build the listed scenes
    // afterwards.
    engine.setSceneList(sceneCount(), builder());
    if (!sceneFile.empty()) {
        std::string error;
        // The file's scene takes `asIndex` as its index; `index` plays no part on this path.
        auto scene = loadFile(sceneFile, asIndex, engine.services(), error);
        if (!scene) {
            err << "hayrush: " << error << "\n";
            return 1;
        }
        engine.setScene(std::move(scene));
        return 0;
    }
    // The command line only bounds the number by kMaxSceneIndex; the real count is known once the
    // list is read. With 12 scenes, 11 is the last accepted. A wrong index is a usage mistake,
    // code 2, where a file that fails to load gives 1.
    if (index >= sceneCount()) {
        err << "hayrush: --scene " << index << ": the scene list has " << sceneCount() << " scenes\n" << usageText();
        return 2;
    }
    engine.requestScene(index);
    return 0;
}

}  // namespace hr
