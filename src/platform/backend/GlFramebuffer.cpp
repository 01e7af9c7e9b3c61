/*
 * Draws off screen into an RGBA8 colour and a 24-bit depth renderbuffer joined in one framebuffer
 * object. create comes first, then bind before drawing, then readPixels. Each of these, and the
 * destructor, needs the GL context current.
 */
#include "platform/backend/GlFramebuffer.h"

#include <algorithm>

#include "platform/backend/GlApi.h"

namespace hr {

GlFramebuffer::~GlFramebuffer() {
    // GL never generates the name 0, so 0 means the object was not made.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool GlFramebuffer::create(int width, int height, std::string& error) {
    width_ = width, height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer " + std::to_string(width) + " x " + std::to_string(height) +
                " is incomplete (status " + std::to_string(status) + ")";
        // The names generated above stay in the members, so the destructor frees them after a
        // failure too.
        return false;
    }
    return true;
}

void GlFramebuffer::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<uint8_t> GlFramebuffer::readPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, as the row arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(width_) * 4;
    // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3; row 2 stays in
    // place.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height_ - 1 - y) * row);
    // Alpha is the fourth byte of each pixel; whatever drawing left there becomes opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

// Name 0 is the default framebuffer in GL.
void bindWindowFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace hr
