#include "levelflow/CameraFollow.h"

#include <algorithm>

#include "levelflow/GameState.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace hr {

void CameraFollow::start() {
    // Measured before the intro moves anything: it starts moving on the next frame.
    if (player) offset = sceneObject().position() - player->position();
    playRotation_ = sceneObject().rotation();
    if (const Camera* camera = sceneObject().getComponent<Camera>()) playFieldOfView_ = camera->fieldOfView;
}

void CameraFollow::holdAt(Vec3 position) {
    if (!player) return;
    lead_ = leadFrom_ = position - (player->position() + offset);
    heldFor_ = player->position();
    easing_ = -1;
}

void CameraFollow::lateFrame() {
    // The picture carries a following camera with the vehicle as it is drawn.
    if (Camera* camera = sceneObject().getComponent<Camera>()) camera->carriedBy = dontfollow ? ObjectRef{} : player;
    if (dontfollow || !player) return;
    // The framing stays through the tap on Play until the vehicle first moves.
    if (lead_ != Vec3{} && state::LevelStart && (easing_ >= 0 || distance(player->position(), heldFor_) > kMovedAway)) {
        easing_ = std::max(easing_, 0.0f) + services().time.deltaTime;
        float t = std::clamp(easing_ / kEaseTime, 0.0f, 1.0f);
        lead_ = t >= 1 ? Vec3{} : leadFrom_ * (1 - t * t * (3 - 2 * t));
    }
    sceneObject().setPosition(player->position() + offset + lead_);
}

}  // namespace hr
