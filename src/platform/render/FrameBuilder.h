// Turns a scene into FrameData: the camera and sun, mesh instances grouped by primitive,
// particles, world texts and the screens' widgets. Device-free, so tests and benchmarks can
// look at what a frame would draw.
#pragma once

#include <string>
#include <unordered_set>

#include "platform/render/FrameData.h"
#include "platform/render/QuadPainter.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Handle.h"

namespace hr {

class Font;
class Scene;
class SceneObject;

class FrameBuilder {
public:
    // The font for texts; without one, texts are left out.
    void setFont(const Font* font) { font_ = font; }
    // Builds the whole frame. `scene` may be null (before the first scene): sky only.
    void build(Scene* scene, FrameData& out);

    // The camera the last build looked through (the scene's activeCamera), or null.
    Camera* camera() const { return camera_.get(); }

    // How far from the camera shadows reach, in world units.
    static constexpr float kShadowDistance = 70;
    static constexpr int kShadowMapSize = 1024;
    // The top share of the picture that belongs to the HUD: no world label reaches into it.
    static constexpr float kHudBand = 0.14f;

private:
    void buildView(const Scene& scene, const Camera& camera, FrameData& out);
    void buildLight(Scene& scene, FrameData& out);
    void buildMeshes(Scene& scene, FrameData& out);
    void buildParticles(Scene& scene, FrameData& out);
    void buildWorldTexts(Scene& scene, FrameData& out);
    void buildScreens(Scene& scene, FrameData& out);

    const Font* font_ = nullptr;
    ComponentRef<Camera> camera_;
    std::array<Vec4, 6> frustum_;  // planes of the view, normals inwards
    std::array<std::vector<InstanceData>, kMeshSlotCount> seenCasters_, unseenCasters_;
    std::unordered_set<std::string> warned_;  // sprite names already reported
    QuadPainter::Scratch textScratch_;
    // What the picture moves by for each object a physics step placed: shown placement times
    // the inverse of the real one, carried down to the object's children.
    std::vector<std::pair<const SceneObject*, Mat4>> carried_;
};

}  // namespace hr
