// The camera rig: keeps the camera at the offset from the vehicle it had when the scene
// started. It never turns the camera; switched off while the level flow or the shop move it.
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
};

}  // namespace hr
