/*
 * The play clock is held at 0 until LevelStart is set, then runs up to showFor.
 */
#include "ui/LevelTitle.h"

#include "levelflow/GameState.h"
#include "platform/widgets/Widgets.h"

namespace hr {

void LevelTitle::frame() {
    played_ = state::LevelStart ? played_ + services().time.deltaTime : 0;
    if (TextLabel* label = sceneObject().getComponent<TextLabel>()) label->setEnabled(played_ < showFor);
}

}  // namespace hr
