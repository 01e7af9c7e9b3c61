/*
 * Connects the drawn components to the scene system: it registers their types, reads and writes a
 * mesh look as JSON, and checks that field values are in range. The validate methods return the
 * first problem found, or an empty one when all is well.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"
#include "platform/scene/FieldCodecs.h"
#include "platform/scene/FieldRanges.h"

namespace hr {

// Built once, on the first call, and shared from then on. The lambdas get untyped pointers and
// cast them to MeshLook, so this codec must only be handed that type.
const ValueCodec& FieldCodec<MeshLook>::codec() {
    static const ValueCodec c = [] {
        ValueCodec look;
        look.typeName = "look {tag, mesh, size, materials}";
        look.read = [](const ValueCodec&, void* value, const Json& j, const FieldContext& ctx) {
            auto& v = *static_cast<MeshLook*>(value);
            // The tag is required because lookFor() matches on it. An absent optional field keeps
            // the value already in `v`.
            if (!j.is_object() || !j.contains("tag"))
                throw FieldError("expected a look with a \"tag\", got " + j.dump());
            // Unknown keys are refused before anything is stored, so a misspelt "materials" is an
            // error rather than silently ignored. A new field has to be added to this list, the
            // reads below and the writer.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "tag" && it.key() != "mesh" && it.key() != "size" && it.key() != "materials" &&
                    it.key() != "emission")
                    throw FieldError("a look has no field \"" + it.key() + "\"");
            readValue(v.tag, j["tag"], ctx);
            if (j.contains("mesh")) readValue(v.mesh, j["mesh"], ctx);
            if (j.contains("size")) readValue(v.size, j["size"], ctx);
            if (j.contains("materials")) readValue(v.materials, j["materials"], ctx);
            if (j.contains("emission")) readValue(v.emission, j["emission"], ctx);
        };
        // Writes all five keys, defaults included, under the names the reader accepts.
        look.write = [](const ValueCodec&, const void* value) {
            const auto& v = *static_cast<const MeshLook*>(value);
            return Json{{"tag", v.tag},
                        {"mesh", writeValue(v.mesh)},
                        {"size", writeValue(v.size)},
                        {"materials", writeValue(v.materials)},
                        {"emission", writeValue(v.emission)}};
        };
        return look;
    }();
    return c;
}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshRenderer>();
    registry.add<ParticleEffect>();
    registry.add<WorldText>();
    registry.add<Light>();
    registry.add<Fog>();
    registry.add<Camera>();
}

// The sizes become vertex positions and particle counts: a few kilometres at most.
FieldProblem MeshRenderer::validate(const ComponentRegistry&) const {
    // All three checks run while the list is built; the loop then reports the first failure in the
    // order size, offset, vary.
    for (FieldProblem p : {outOfRange("size", size, -kMaxLength, kMaxLength),
                           outOfRange("offset", offset, -kMaxLength, kMaxLength), outOfRange("vary", vary, 0, 1)})
        if (p) return p;
    // A look's size replaces the renderer's own while its tag matches, so it gets the same limits.
    for (const MeshLook& look : looks)
        if (FieldProblem p = outOfRange("looks", look.size, -kMaxLength, kMaxLength)) return p;
    return {};
}

FieldProblem WorldText::validate(const ComponentRegistry&) const {
    if (FieldProblem p = outOfRange("size", size, 0, kMaxScale)) return p;
    return outOfRange("offset", offset, -kMaxLength, kMaxLength);
}

// Scale multiplies speed, gravity and emit radius, so a negative one would turn the motion upside
// down. Zero is allowed: the particles then stay at the point of emission.
FieldProblem ParticleEffect::validate(const ComponentRegistry&) const {
    return outOfRange("scale", scale, 0, kMaxScale);
}

}  // namespace hr
