#include "platform/render/RenderComponents.h"

#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"
#include "platform/scene/FieldRanges.h"

namespace hr {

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
    for (FieldProblem p : {outOfRange("size", size, -kMaxLength, kMaxLength),
                           outOfRange("offset", offset, -kMaxLength, kMaxLength), outOfRange("vary", vary, 0, 1)})
        if (p) return p;
    for (const MeshLook& look : looks)
        if (FieldProblem p = outOfRange("looks", look.size, -kMaxLength, kMaxLength)) return p;
    return {};
}

FieldProblem WorldText::validate(const ComponentRegistry&) const {
    if (FieldProblem p = outOfRange("size", size, 0, kMaxScale)) return p;
    return outOfRange("offset", offset, -kMaxLength, kMaxLength);
}

FieldProblem ParticleEffect::validate(const ComponentRegistry&) const {
    return outOfRange("scale", scale, 0, kMaxScale);
}

}  // namespace hr
