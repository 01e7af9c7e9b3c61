// The camera rig: keeps the camera at the offset from the vehicle it had when the scene
// started. It never turns the camera; switched off while the level flow or the shop move it.
// The scene's camera is the play pose: its offset, turn and field of view. Before play the
// level flow may hold the camera further out (the start of play's framing); once play has
// begun and the vehicle first moves, the rig eases it in to the play pose.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class CameraFollow : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CameraFollow";

    ObjectRef player;
    bool dontfollow = false;

private:
    Vec3 offset;
    Quat playRotation_;
    float playFieldOfView_ = 60;
    Vec3 lead_{}, leadFrom_{};  // added to the offset while held or easing in
    Vec3 heldFor_{};            // where the vehicle stood when the framing was taken
    float easing_ = -1;         // seconds into the ease once the vehicle moves in play; -1 before

public:
    ObjectRef PeoplePlacePos;  // marks only; nothing reads them
    ObjectRef BridgeCamPos;

    static void describe(Fields<CameraFollow>& f) {
        f.add("player", &CameraFollow::player)
            .add("dontfollow", &CameraFollow::dontfollow)
            .add("PeoplePlacePos", &CameraFollow::PeoplePlacePos)
            .add("BridgeCamPos", &CameraFollow::BridgeCamPos);
    }

    void start() override;
    void lateFrame() override;

    Vec3 followOffset() const { return offset; }
    // The scene's pose of the camera, as it was when the scene started.
    Quat playRotation() const { return playRotation_; }
    float playFieldOfView() const { return playFieldOfView_; }
    // Follows with the camera at `position` for the vehicle where it is now, until play begins.
    void holdAt(Vec3 position);

    static constexpr float kEaseTime = 1;
    static constexpr float kMovedAway = 0.1f;  // metres: the intro's last settling is not a drive
};

}  // namespace hr
