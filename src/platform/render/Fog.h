// Distance fog towards the camera's background colour: none nearer than `start`, all of it
// at `end` (world units from the camera). A scene without a Fog gets the defaults.
#pragma once

#include <string_view>

#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

class Fog : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "Fog";
    float start = 45;
    float end = 140;

    static void describe(Fields<Fog>& f) { f.add("start", &Fog::start).add("end", &Fog::end); }
};

}  // namespace hr
