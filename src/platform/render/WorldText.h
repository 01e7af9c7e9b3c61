// A text label in the world, turned to face the camera (a gate's price). `size` is the
// height of a line in world units; the text is centred on the object plus `offset`.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

class WorldText final : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "WorldText";
    std::string text;
    Color color{1, 1, 1, 1};
    float size = 1;
    Vec3 offset{};

    static void describe(Fields<WorldText>& f) {
        f.add("text", &WorldText::text)
            .add("color", &WorldText::color)
            .add("size", &WorldText::size)
            .add("offset", &WorldText::offset);
    }
    FieldProblem validate(const ComponentRegistry&) const;
};

}  // namespace hr
