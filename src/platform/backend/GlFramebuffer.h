// An offscreen colour + depth target: screenshots and tests draw into it and read it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hr {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool create(int width, int height, std::string& error);
    void bind() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 4 bytes a pixel, rows from the top of the picture down.
    std::vector<uint8_t> readPixels() const;

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Binds the window's own framebuffer again.
void bindWindowFramebuffer();

}  // namespace hr
