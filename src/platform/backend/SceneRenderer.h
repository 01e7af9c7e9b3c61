// Draws a FrameData with OpenGL 3.3 core: the sun's shadow map, instanced meshes lit by the
// sun with fog towards the sky, world texts, particles and then the screens on top.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/Letterbox.h"
#include "platform/render/FrameData.h"

namespace hr {

class Font;

struct RenderStats {
    int drawCalls = 0;
    size_t instances = 0;
    size_t particles = 0;
    size_t triangles = 0;        // of the meshes the camera sees
    size_t shadowTriangles = 0;  // of the meshes drawn into the shadow map
};

class SceneRenderer {
public:
    // Needs a current GL context. `font` may be null: texts are then skipped.
    static std::unique_ptr<SceneRenderer> create(const Font* font, std::string& error);
    ~SceneRenderer();

    // Draws into the bound framebuffer, inside `picture` (top-left origin) of a target
    // `targetHeight` pixels tall: the world (sky, meshes, texts, particles), then the screens.
    RenderStats draw(const FrameData& frame, PixelRect picture, int targetHeight);

private:
    SceneRenderer();
    RenderStats drawWorld(const FrameData& frame, PixelRect picture, int targetHeight);
    // The world's passes, in the order drawWorld runs them.
    void uploadMeshes(const FrameData& frame, RenderStats& stats);
    void drawShadowPass(const FrameData& frame, RenderStats& stats);
    void drawOpaquePass(const FrameData& frame, RenderStats& stats);
    void drawSkyPass(const FrameData& frame, RenderStats& stats);
    void drawSeeThroughPass(const FrameData& frame, RenderStats& stats);
    int drawScreens(const FrameData& frame, PixelRect picture, int targetHeight);
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace hr
