/*
 * Adds six component types to the registry it is given, Camera among them although it is no
 * RenderComponent and so never enters the RenderWorld lists.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"

namespace hr {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshRenderer>();
    registry.add<ParticleEffect>();
    registry.add<WorldText>();
    registry.add<Light>();
    registry.add<Fog>();
    registry.add<Camera>();
}

}  // namespace hr
