/*
 * Turns a scene into one frame of draw data and has the renderer paint it, either into the window
 * or into an offscreen target. Both ways bind their framebuffer first and then share one drawing
 * path, so they differ only in target and size. The canvas size of the last draw is kept, so that
 * the picture can be located in the window afterwards.
 */
#include "platform/backend/GameView.h"

#include "platform/backend/GlApi.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/Layout.h"

namespace hr {

std::unique_ptr<GameView> GameView::open(const WindowSetup& setup, std::string& error, const std::string& fontFile) {
    std::unique_ptr<GameView> v(new GameView());
    v->window_ = GlWindow::open(setup, error);
    if (!v->window_) return nullptr;
    v->font_ = Font::load(fontFile.empty() ? Font::defaultPath() : fontFile, v->fontProblem_);
    // The builder and the renderer share the view's font by plain pointer, null if none could be
    // loaded.
    v->builder_.setFont(v->font_.get());
    v->renderer_ = SceneRenderer::create(v->font_.get(), error);
    if (!v->renderer_) return nullptr;
    if (v->font_) v->font_->releaseAtlas();  // the texture has it now
    return v;
}

RenderStats GameView::draw(Scene* scene, const DebugStats* overlay, int targetWidth, int targetHeight) {
    // The picture always has the canvas's setup, so the camera's viewport is the canvas.
    canvas_ = scene ? scene->services().screen.size : kCanvasSize;
    if (Camera* c = scene ? activeCamera(*scene) : nullptr) c->viewport = canvas_;
    builder_.build(scene, frame_);
    // Painted after the build because it reports that frame's counts and is added to the same
    // frame.
    if (overlay) {
        DebugStats now = *overlay;  // the counts of this frame; draw calls are the last frame's
        now.instances = frame_.instances();
        now.particles = frame_.particles.size();
        paintDebugOverlay(now, font_.get(), frame_);
    }
    // The scissor test also limits glClear; left on by an earlier draw, it would keep parts of the
    // target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, targetWidth, targetHeight);
    glClearColor(0.04f, 0.05f, 0.06f, 1);  // the bars beside the picture
    glClear(GL_COLOR_BUFFER_BIT);
    return renderer_->draw(frame_, letterbox(targetWidth, targetHeight, canvas_), targetHeight);
}

RenderStats GameView::render(Scene* scene, const DebugStats* overlay) {
    bindWindowFramebuffer();
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    return draw(scene, overlay, w, h);
}

RenderStats GameView::renderTo(GlFramebuffer& target, Scene* scene, const DebugStats* overlay) {
    target.bind();
    return draw(scene, overlay, target.width(), target.height());
}

PixelRect GameView::pictureInWindow() const {
    // Window points, not the drawable's pixels that render uses; the two differ on high-density
    // screens.
    int w = 0, h = 0;
    window_->windowSize(w, h);
    return letterbox(w, h, canvas_);
}

}  // namespace hr
