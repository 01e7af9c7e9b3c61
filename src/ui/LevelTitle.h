// The level's name on its label, from the level's start until a moment after Play, so each
// level opens on what it is called. The name is the scene's: the label's text.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class LevelTitle : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "LevelTitle";

    float showFor = 2.5f;  // seconds of play it stays

    static void describe(Fields<LevelTitle>& f) { f.add("showFor", &LevelTitle::showFor); }

    void frame() override;

private:
    float played_ = 0;
};

}  // namespace hr
