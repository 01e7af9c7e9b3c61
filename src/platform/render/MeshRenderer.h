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
#include "platform/scene/FieldCodecs.h"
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
    static const char* typeName() { return "look {tag, mesh, size, materials}"; }
    static void read(MeshLook& v, const Json& j, const FieldContext& ctx) {
        if (!j.is_object() || !j.contains("tag")) throw FieldError("expected a look with a \"tag\", got " + j.dump());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "tag" && it.key() != "mesh" && it.key() != "size" && it.key() != "materials" &&
                it.key() != "emission")
                throw FieldError("a look has no field \"" + it.key() + "\"");
        FieldCodec<std::string>::read(v.tag, j["tag"], ctx);
        if (j.contains("mesh")) FieldCodec<Primitive>::read(v.mesh, j["mesh"], ctx);
        if (j.contains("size")) FieldCodec<Vec3>::read(v.size, j["size"], ctx);
        if (j.contains("materials")) FieldCodec<Colors>::read(v.materials, j["materials"], ctx);
        if (j.contains("emission")) FieldCodec<Color>::read(v.emission, j["emission"], ctx);
    }
    static Json write(const MeshLook& v) {
        return Json{{"tag", v.tag},
                    {"mesh", FieldCodec<Primitive>::write(v.mesh)},
                    {"size", FieldCodec<Vec3>::write(v.size)},
                    {"materials", FieldCodec<Colors>::write(v.materials)},
                    {"emission", FieldCodec<Color>::write(v.emission)}};
    }
    static void remap(MeshLook&, const RefMapper&, const RefMapper&) {}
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
