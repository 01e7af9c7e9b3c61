#include "game/GameComponents.h"

#include "fieldobjects/BarnScript.h"
#include "fieldobjects/CollectScript.h"
#include "grass/GrassScript.h"
#include "levelflow/CameraFollow.h"
#include "levelflow/GameManagerScript.h"
#include "platform/engine/StaticFlags.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr {

void registerGameComponents(ComponentRegistry& r) {
    // LoadingSceneScript is registered by the app for every build.
    r.add<GameManagerScript>();
    r.add<CameraFollow>();
    r.add<PlayerScript>();
    r.add<UIScript>();
    r.add<GrassScript>();
    r.add<CollectScript>();
    r.add<BarnScript>();

    StaticFlags::add("LevelStart", &UIScript::LevelStart);
    StaticFlags::add("LevelDone", &GameManagerScript::LevelDone);
    StaticFlags::add("LevelFailed", &GameManagerScript::LevelFailed);
    StaticFlags::add("GameOver", &PlayerScript::GameOver);
    StaticFlags::add("onebyone", &PlayerScript::onebyone);
    StaticFlags::add("onfire", &PlayerScript::onfire);
}

std::vector<RequiredObject> levelObjects() {
    return {
        {"Player", "PlayerScript", "the vehicle"},
        {"MainCamera", "Camera", "the camera"},
        {"UnlockPlace", "", "the object that sinks at the victory"},
        {"", "BarnScript", "the barn where hay is delivered"},
    };
}

}  // namespace hr
