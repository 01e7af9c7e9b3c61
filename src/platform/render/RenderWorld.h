// The scene's drawable components, kept in lists as they attach and go, and the per-frame
// particle step. Made on first use by the first render component of a scene.
#pragma once

#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/SceneSystem.h"

namespace hr {

class Scene;
class RenderComponent;
class MeshRenderer;
class ParticleEffect;
class WorldText;
class Light;
class Fog;

class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : scene_(scene) {}

    void add(RenderComponent& c);
    void remove(RenderComponent& c);

    // Steps the particles of live effects on scaled time, where pictures are made.
    void frame(float dt) override;

    // In no fixed order; callers skip components that are not active and enabled.
    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<ParticleEffect*>& effects() const { return effects_; }
    const std::vector<WorldText*>& texts() const { return texts_; }
    // The first live one, or null.
    const Light* light() const;
    const Fog* fog() const;

private:
    template <class T>
    void addTo(std::vector<T*>& list, T& c);
    template <class T>
    void removeFrom(std::vector<T*>& list, T& c);

    Scene& scene_;
    Random random_{0x5eed};  // its own stream: effects never shift the game's random numbers
    std::vector<MeshRenderer*> meshes_;
    std::vector<ParticleEffect*> effects_;
    std::vector<WorldText*> texts_;
    std::vector<Light*> lights_;
    std::vector<Fog*> fogs_;
};

}  // namespace hr
