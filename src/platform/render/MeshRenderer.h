// Draws a primitive mesh on its object: scaled by `size`, turned by `rotation` (Euler
// degrees) and moved by `offset` in the object's local space. Materials are plain colours;
// the game swaps the whole list (a burned patch is just another list).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"
#include "platform/render/Primitive.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

class MeshRenderer : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    Primitive mesh = Primitive::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{};
    Vec3 rotation{};
    std::vector<Color> materials{Color{1, 1, 1, 1}};
    Color emission{0, 0, 0, 1};  // added light, black for none
    bool castShadows = true;

    static void describe(Fields<MeshRenderer>& f) {
        f.add("mesh", &MeshRenderer::mesh)
            .add("size", &MeshRenderer::size)
            .add("offset", &MeshRenderer::offset)
            .add("rotation", &MeshRenderer::rotation)
            .add("materials", &MeshRenderer::materials)
            .add("emission", &MeshRenderer::emission)
            .add("castShadows", &MeshRenderer::castShadows);
    }

    // The colour of a mesh part; white with no materials at all.
    Color material(size_t part) const {
        if (materials.empty()) return {1, 1, 1, 1};
        return materials[part < materials.size() ? part : 0];
    }

private:
    friend class FrameBuilder;
    // The object's world matrix as of a placement stamp, so still objects are not recomputed.
    uint64_t cachedStamp_ = 0;
    Mat4 cachedWorld_;
};

}  // namespace hr
