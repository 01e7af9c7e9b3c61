// A window with everything needed to draw the game in it: the font, the frame builder and the
// renderer. The windowed loop, screenshots, tests and benchmarks all draw through it.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/GlFramebuffer.h"
#include "platform/backend/GlWindow.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/Font.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/Services.h"

namespace hr {

class Scene;

class GameView {
public:
    // A missing font is no failure: texts are left out and fontProblem() says why. `fontFile`
    // is a baked font or a TrueType file (Font::load); empty is Font::defaultPath().
    static std::unique_ptr<GameView> open(const WindowSetup& setup, std::string& error,
                                          const std::string& fontFile = {});

    // Builds the scene's frame and draws it letterboxed into the window (then call
    // window().swap()) or into an offscreen target. `overlay` null: no debug overlay.
    RenderStats render(Scene* scene, const DebugStats* overlay = nullptr);
    RenderStats renderTo(GlFramebuffer& target, Scene* scene, const DebugStats* overlay = nullptr);

    GlWindow& window() { return *window_; }
    const FrameData& lastFrame() const { return frame_; }
    const std::string& fontProblem() const { return fontProblem_; }
    // Where the picture sat in the window at the last render, in window points.
    PixelRect pictureInWindow() const;

private:
    RenderStats draw(Scene* scene, const DebugStats* overlay, int targetWidth, int targetHeight);

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Font> font_;
    std::string fontProblem_;
    std::unique_ptr<SceneRenderer> renderer_;
    FrameBuilder builder_;
    FrameData frame_;
    Vec2 canvas_ = kCanvasSize;  // the scene's screen at the last render
};

}  // namespace hr
