/*
 * Ties the game to the platform's scene loading: it registers the shapes, the behaviours and the
 * named state flags, and lists the objects a level needs. Scene files refer to behaviours by name,
 * so a new one needs its own line here before a scene can use it.
 */
#include "game/GameComponents.h"

#include "fieldobjects/BarnScript.h"
#include "fieldobjects/CashScript.h"
#include "fieldobjects/CollectScript.h"
#include "fieldobjects/GoldScript.h"
#include "fieldobjects/ObjectDrag.h"
#include "fieldobjects/PeopleScript.h"
#include "game/GameShapes.h"
#include "grass/GrassScript.h"
#include "levelflow/CameraFollow.h"
#include "levelflow/GameManagerScript.h"
#include "levelflow/GameState.h"
#include "levelflow/LoadingSceneScript.h"
#include "levelflow/MVL.h"
#include "platform/engine/StaticFlags.h"
#include "ui/CounterPops.h"
#include "ui/FireWarning.h"
#include "ui/GuideScript.h"
#include "ui/SettingsToggles.h"
#include "ui/UIScript.h"
#include "ui/WinCheer.h"
#include "vehicle/PlayerScript.h"

namespace hr {

void registerGameComponents(ComponentRegistry& r) {
    registerGameShapes();
    r.add<LoadingSceneScript>();
    r.add<GameManagerScript>();
    r.add<CameraFollow>();
    r.add<MVL>();
    r.add<PlayerScript>();
    r.add<UIScript>();
    r.add<GrassScript>();
    r.add<CollectScript>();
    r.add<BarnScript>();
    r.add<SettingsToggles>();
    r.add<ObjectDrag>();
    r.add<GoldScript>();
    r.add<CashScript>();
    r.add<PeopleScript>();
    r.add<GuideScript>();
    r.add<CounterPops>();
    r.add<FireWarning>();
    r.add<WinCheer>();

    // Each flag is handed over by address, not by value, so its current state can be read at any
    // later time.
    StaticFlags::add("LevelStart", &state::LevelStart);
    StaticFlags::add("LevelDone", &state::LevelDone);
    StaticFlags::add("LevelFailed", &state::LevelFailed);
    StaticFlags::add("GameOver", &state::GameOver);
    StaticFlags::add("onebyone", &state::onebyone);
    StaticFlags::add("onfire", &state::onfire);
}

std::vector<RequiredObject> levelObjects() {
    // The component names are plain text that the compiler does not check against the types:
    // "BarnScript" has to stay equal to BarnScript::kTypeName, so a renamed behaviour must be
    // changed here too.
    return {
        {"Player", "PlayerScript", "the vehicle"},
        {"MainCamera", "Camera", "the camera"},
        {"UnlockPlace", "", "the object that sinks at the victory"},
        {"", "BarnScript", "the barn where hay is delivered"},
    };
}

}  // namespace hr
