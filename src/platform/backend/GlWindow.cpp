/*
 * Opens an SDL window with its GL context, paces its frames and picks drivers for machines without
 * a display. SDL reads the driver variables when its subsystems start, so
 * prepareOffscreenDrivers() has to run before open(). When a later step of open() fails, the
 * half-built GlWindow's destructor takes down what exists so far.
 */
#include "platform/backend/GlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace hr {

namespace {
bool envSet(const char* name) {
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool displayAvailable() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

void prepareOffscreenDrivers() {
    // The final 0 keeps a value that is already there. With no display this gives "offscreen" and
    // then "dummy" audio; with only DISPLAY set, neither variable changes.
    if (!displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (video && std::string_view(video) == "offscreen") setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::unique_ptr<GlWindow> GlWindow::open(const WindowSetup& setup, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once SDL video has started, so the destructor's quit always matches a successful
    // start.
    std::unique_ptr<GlWindow> w(new GlWindow());
    // SDL applies these when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (setup.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (setup.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(setup.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, setup.width,
                                  setup.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy reports ten times the major version plus the minor, so 33 is 3.3.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 33 is needed";
        return nullptr;
    }
    return w;
}

GlWindow::~GlWindow() {
    // The fence needs the context and the context needs the window, hence this order.
    if (inFlight_) glDeleteSync(static_cast<GLsync>(inFlight_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void GlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlWindow::setVsync(bool on) {
    // -1 asks for adaptive sync; a driver that refuses it gets ordinary sync.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}
void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
    // This fence dates from the previous swap, so the first call has none. The wait ends after
    // 1'000'000'000 ns, one second, even if the GPU has not finished.
    if (inFlight_) {
        glClientWaitSync(static_cast<GLsync>(inFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(static_cast<GLsync>(inFlight_));
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

std::string GlWindow::rendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace hr
