// Draws a primitive mesh on its object: scaled by `size`, turned by `rotation` (Euler
// degrees) and moved by `offset` in the object's local space. Materials are plain colours;
// the game swaps the whole list (a burned patch is just another list). A look names a tag:
// while the object carries it, the look's mesh, size and (when it has any) materials stand
// instead, so a state the game marks by tag reads by shape too. `vary` gives each object of a
// crowd its own height, turn and tint, worked out from where it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/render/Mat4.h"
#include "platform/render/Primitive.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

// Every hay piece copies its colours from the template: their room is recycled.
using Colors = RecycledVector<Color>;

struct MeshLook {
    std::string tag;
    Primitive mesh = Primitive::Box;
    Vec3 size{1, 1, 1};
    Colors materials;  // empty: the renderer's own
    Color emission{0, 0, 0, 1};
};

template <>
struct FieldCodec<MeshLook> {
    static const ValueCodec& codec();  // in RenderComponents.cpp
};

class MeshRenderer : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    Primitive mesh = Primitive::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{};
    Vec3 rotation{};
    Colors materials{Color{1, 1, 1, 1}};
    Color emission{0, 0, 0, 1};  // added light, black for none
    bool castShadows = true;
    std::vector<MeshLook> looks;
    float vary = 0;  // 0: every copy alike; 0.3: heights within 30 %, tints within 15 %
    bool drawnOnly() const override { return true; }

    static void describe(Fields<MeshRenderer>& f) {
        f.add("mesh", &MeshRenderer::mesh)
            .add("size", &MeshRenderer::size)
            .add("offset", &MeshRenderer::offset)
            .add("rotation", &MeshRenderer::rotation)
            .add("materials", &MeshRenderer::materials)
            .add("emission", &MeshRenderer::emission)
            .add("castShadows", &MeshRenderer::castShadows)
            .add("looks", &MeshRenderer::looks)
            .add("vary", &MeshRenderer::vary);
    }

    FieldProblem validate(const ComponentRegistry&) const;

    // The colour of a mesh part; white with no materials at all.
    Color material(size_t part) const { return pick(materials, part); }

    // The look standing for the object's tag, or null for the renderer's own.
    const MeshLook* lookFor(const SceneObject& o) const {
        for (const MeshLook& l : looks)
            if (o.compareTag(l.tag)) return &l;
        return nullptr;
    }

    static Color pick(const Colors& list, size_t part) {
        if (list.empty()) return {1, 1, 1, 1};
        return list[part < list.size() ? part : 0];
    }

private:
    friend class FrameBuilder;
    // The object's world matrix as of a placement stamp, so still objects are not recomputed.
    uint64_t cachedStamp_ = 0;
    Mat4 cachedWorld_;
    float cachedTint_ = 1;
};

}  // namespace hr
