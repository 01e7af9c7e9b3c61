// The vehicle tuning preset: one set of vehicle values entered in the scene, put on the
// vehicle when a scene control or event calls thisf. It replaces what the upgrades gave until
// the scene is left or an upgrade is bought; it never touches the store.
#pragma once

#include <string_view>

#include "levelflow/LevelVehicle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// The values themselves are the VehicleTuning the vehicle takes, declared once in LevelVehicle.h.
class MVL : public Behaviour, public VehicleTuning {
public:
    static constexpr std::string_view kTypeName = "MVL";

private:
    ComponentRef<LevelVehicle> ps;

public:
    static void describe(Fields<MVL>& f) {
        f.add("rotatespeed", &MVL::rotatespeed)
            .add("movespeed", &MVL::movespeed)
            .add("capacity", &MVL::capacity)
            .add("capacitymax", &MVL::capacitymax)
            .add("powerspeed", &MVL::powerspeed)
            .add("powerrotation", &MVL::powerrotation)
            .operation("thisf", &MVL::thisf);
    }

    void thisf();
};

}  // namespace hr
