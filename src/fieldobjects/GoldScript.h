// A gold piece: scene events send it hopping onto the gold trailer (Randomcollect), into a
// target that then plays its bridge animation (ToThisPos), and back to its start
// (gotostartpos). Nothing in the game's code calls these; the scene binds them.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class GoldScript final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GoldScript";

    static void describe(Fields<GoldScript>& f) {
        f.operation("Randomcollect", &GoldScript::Randomcollect)
            .operation("ToThisPos", &GoldScript::ToThisPos)
            .operation("gotostartpos", &GoldScript::gotostartpos);
    }

    void start() override;

    void Randomcollect();
    void ToThisPos(SceneObject& pos);
    void gotostartpos();

private:
    Sequence waitforstartpos();

    ObjectRef goldtrailer;
    Vec3 inipos;
};

}  // namespace hr
