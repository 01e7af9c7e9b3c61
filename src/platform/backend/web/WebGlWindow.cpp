// GlWindow in the browser: a WebGL 2 context on the page's canvas. The page's stylesheet
// gives the canvas its size; the drawing buffer follows it at the screen's pixel density.
#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/GlWindow.h"

namespace hr {

namespace {
constexpr const char* kCanvas = "#canvas";
// Past twice the CSS pixels the picture looks no sharper on a phone and fills far slower.
constexpr double kMostPixelsPerPoint = 2.0;

// The canvas's CSS size, read again only after the window changed size: read every frame it
// costs the page a forced layout (twice a frame, with the drawing buffer's size).
struct CssSize {
    double w = 1, h = 1;
    bool stale = true;
};

CssSize& canvasCss() {
    static CssSize size;
    return size;
}

EM_BOOL windowResized(int, const EmscriptenUiEvent*, void*) {
    canvasCss().stale = true;
    return EM_FALSE;
}

void cssSize(double& w, double& h) {
    CssSize& c = canvasCss();
    if (c.stale) {
        c.stale = false;
        if (emscripten_get_element_css_size(kCanvas, &c.w, &c.h) != EMSCRIPTEN_RESULT_SUCCESS || c.w < 1 || c.h < 1)
            c.w = c.h = 1;
    }
    w = c.w;
    h = c.h;
}
}  // namespace

bool displayAvailable() { return true; }
void prepareOffscreenDrivers() {}

std::unique_ptr<GlWindow> GlWindow::open(const WindowSetup& setup, std::string& error) {
    (void)setup;  // the page decides the canvas's size
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.alpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer needs nothing beyond WebGL 2 itself; turning on every extension costs a
    // noticeable part of the start.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    canvasCss().stale = true;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, windowResized);
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(context));
    return w;
}

GlWindow::~GlWindow() {
    if (context_)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

void GlWindow::windowSize(int& w, int& h) const {
    double cw = 0, ch = 0;
    cssSize(cw, ch);
    w = static_cast<int>(std::lround(cw));
    h = static_cast<int>(std::lround(ch));
}

// Also resizes the drawing buffer when the page's layout or the pixel density changed.
void GlWindow::drawableSize(int& w, int& h) const {
    double cw = 0, ch = 0;
    cssSize(cw, ch);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerPoint);
    w = static_cast<int>(std::lround(cw * ratio));
    h = static_cast<int>(std::lround(ch * ratio));
    int bw = 0, bh = 0;
    emscripten_get_canvas_element_size(kCanvas, &bw, &bh);
    if (bw != w || bh != h) emscripten_set_canvas_element_size(kCanvas, w, h);
}

// The browser paces frames to the display and presents when the frame's callback returns.
void GlWindow::setVsync(bool) {}
void GlWindow::swap() {}

std::string GlWindow::rendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace hr
