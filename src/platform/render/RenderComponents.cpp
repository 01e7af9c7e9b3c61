#include "platform/render/RenderComponents.h"

#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"

namespace hr {

namespace {
template <class T>
void addOnce(ComponentRegistry& registry) {
    if (!registry.find(T::kTypeName)) registry.add<T>();
}
}  // namespace

void registerRenderComponents(ComponentRegistry& registry) {
    addOnce<MeshRenderer>(registry);
    addOnce<ParticleEffect>(registry);
    addOnce<WorldText>(registry);
    addOnce<Light>(registry);
    addOnce<Fog>(registry);
    addOnce<Camera>(registry);
}

}  // namespace hr
