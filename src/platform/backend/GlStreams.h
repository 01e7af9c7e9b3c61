// Vertex data rewritten every frame: screen and world-text quads, and particle instances.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/FrameData.h"

namespace hr {

class GlQuadStream {
public:
    GlQuadStream();
    ~GlQuadStream();
    GlQuadStream(const GlQuadStream&) = delete;
    GlQuadStream& operator=(const GlQuadStream&) = delete;
    // Uploads and draws the triangles; returns the draw calls made.
    int draw(const std::vector<QuadVertex>& vertices);

private:
    unsigned vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
};

class GlParticleStream {
public:
    GlParticleStream();
    ~GlParticleStream();
    GlParticleStream(const GlParticleStream&) = delete;
    GlParticleStream& operator=(const GlParticleStream&) = delete;
    int draw(const std::vector<ParticleInstance>& particles);

private:
    unsigned vao_ = 0, corners_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
};

}  // namespace hr
