#include "levelflow/CameraFollow.h"

#include "platform/scene/GameObject.h"

namespace hr {

void CameraFollow::start() {
    // Measured before the intro moves anything: it starts moving on the next frame.
    if (player) offset = gameObject().position() - player->position();
}

void CameraFollow::lateFrame() {
    if (dontfollow || !player) return;
    gameObject().setPosition(player->position() + offset);
}

}  // namespace hr
