/*
 * Sorts a scene's render components into one list per concrete type and steps the particle effects
 * each frame. A component joins from onAttach and leaves from onDestroy, and both paths pick the
 * list by the same chain of casts, so a new type needs a line in both. Each component stores its
 * own place in its list, which makes removal quick but does not keep the order.
 */
#include "platform/render/RenderWorld.h"

#include <cassert>

#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"

namespace hr {

void RenderComponent::onAttach() { scene().system<RenderWorld>().add(*this); }

void RenderComponent::onDestroy() {
    // Looked up without creating one, since a component being destroyed has nothing to leave if no
    // system exists.
    if (RenderWorld* w = scene().findSystem<RenderWorld>()) w->remove(*this);
}

template <class T>
void RenderWorld::addTo(std::vector<T*>& list, T& c) {
    c.renderSlot_ = list.size();
    list.push_back(&c);
}

// Swap with the last entry: scenes with thousands of patches unload in linear time.
template <class T>
void RenderWorld::removeFrom(std::vector<T*>& list, T& c) {
    size_t slot = c.renderSlot_;
    // After a removal the slot is SIZE_MAX, which fails the first test, so removing twice does
    // nothing.
    if (slot >= list.size() || list[slot] != &c) return;
    // With A, B, C and B leaving, C takes slot 1 and the list is A, C. If c is itself the last
    // entry it is written over itself, so its slot may be reset only after these steps.
    list[slot] = list.back();
    list[slot]->renderSlot_ = slot;
    list.pop_back();
    c.renderSlot_ = SIZE_MAX;
}

void RenderWorld::add(RenderComponent& c) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&c)) return addTo(meshes_, *m);
    if (auto* e = dynamic_cast<ParticleEffect*>(&c)) return addTo(effects_, *e);
    if (auto* t = dynamic_cast<WorldText*>(&c)) return addTo(texts_, *t);
    if (auto* l = dynamic_cast<Light*>(&c)) return addTo(lights_, *l);
    if (auto* f = dynamic_cast<Fog*>(&c)) return addTo(fogs_, *f);
    assert(false && "RenderWorld::add: a new render component type needs a list here");
}

void RenderWorld::remove(RenderComponent& c) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&c)) return removeFrom(meshes_, *m);
    if (auto* e = dynamic_cast<ParticleEffect*>(&c)) return removeFrom(effects_, *e);
    if (auto* t = dynamic_cast<WorldText*>(&c)) return removeFrom(texts_, *t);
    if (auto* l = dynamic_cast<Light*>(&c)) return removeFrom(lights_, *l);
    if (auto* f = dynamic_cast<Fog*>(&c)) return removeFrom(fogs_, *f);
}

void RenderWorld::frame(float dt) {
    if (dt <= 0 || !scene_.services().pictures) return;
    for (ParticleEffect* e : effects_)
        if (e->isActiveAndEnabled() && e->isPlaying()) e->step(dt, e->sceneObject().position(), random_);
}

const Light* RenderWorld::light() const {
    for (const Light* l : lights_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

const Fog* RenderWorld::fog() const {
    for (const Fog* f : fogs_)
        if (f->isActiveAndEnabled()) return f;
    return nullptr;
}

}  // namespace hr
