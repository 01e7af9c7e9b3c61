// The scene's one directional light (the sun). `direction` is the way the light travels;
// `ambient` is how much of the sky's colour lights surfaces the sun does not reach.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

class Light : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "Light";
    Vec3 direction{0.5f, -1.0f, 0.3f};  // from the upper left: shadows fall right, beside things
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 0.75f;
    float ambient = 0.55f;
    float shadowStrength = 0.6f;  // 0: no shadows, 1: black shadows

    static void describe(Fields<Light>& f) {
        f.add("direction", &Light::direction)
            .add("color", &Light::color)
            .add("intensity", &Light::intensity)
            .add("ambient", &Light::ambient)
            .add("shadowStrength", &Light::shadowStrength);
    }
};

}  // namespace hr
