#include "levelflow/LoadingSceneScript.h"

#include "levelflow/StoredKeys.h"
#include "platform/scene/Services.h"
#include "platform/store/Store.h"

namespace hr {

int LoadingSceneScript::levelToOpen(int storedLevel) {
    // Nothing completed yet (or a value no level writes), or the last level completed: play
    // starts at level 1.
    if (storedLevel <= 0 || storedLevel >= 20) return 1;
    return storedLevel + 1;
}

void LoadingSceneScript::start() {
    int level = services().store->get(keys::Level);
    services().scenes.load(levelToOpen(level));
}

}  // namespace hr
