#include "levelflow/CameraFollow.h"

#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void CameraFollow::start() {
    // Measured before the intro moves anything: it starts moving on the next frame.
    if (player) offset = sceneObject().position() - player->position();
}

void CameraFollow::lateFrame() {
    // The picture carries a following camera with the vehicle as it is drawn.
    if (Camera* camera = sceneObject().getComponent<Camera>()) camera->carriedBy = dontfollow ? ObjectRef{} : player;
    if (dontfollow || !player) return;
    sceneObject().setPosition(player->position() + offset);
}

}  // namespace hr
