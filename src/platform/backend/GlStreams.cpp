/*
 * Sends vertex data that changes from frame to frame to the GPU and draws it, as plain triangles
 * for quads and as instanced squares for particles. Each constructor records its attribute layout
 * in a vertex array once; each draw then binds that array, refills the one dynamic buffer through
 * stream() and makes a single draw call. The objects need a current GL context from construction
 * to destruction.
 */
#include "platform/backend/GlStreams.h"

#include "platform/backend/GlApi.h"

namespace hr {

namespace {
// Grows the buffer by half again when it is too small, then copies the data in.
void stream(unsigned buffer, size_t& capacity, const void* data, size_t count, size_t elementSize) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (count > capacity) {
        // The capacity counts elements, not bytes: 100 elements in an empty buffer reserve 150, a
        // later 140 fit without a new allocation, and 160 raise it to 240. The buffer keeps its
        // name when it grows, so the layouts recorded in the vertex array stay valid.
        capacity = count + count / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * elementSize), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * elementSize), data);
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into it.
void* at(size_t offset) { return reinterpret_cast<void*>(offset); }
}  // namespace

GlQuadStream::GlQuadStream() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, params)));
    glBindVertexArray(0);
}

GlQuadStream::~GlQuadStream() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

int GlQuadStream::draw(const std::vector<QuadVertex>& vertices) {
    if (vertices.empty()) return 0;
    glBindVertexArray(vao_);
    stream(buffer_, capacity_, vertices.data(), vertices.size(), sizeof(QuadVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    return 1;
}

GlParticleStream::GlParticleStream() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Drawn as a strip, the four corners make two triangles that share an edge: a square from -1
    // to 1 on both axes.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(ParticleInstance);
    glEnableVertexAttribArray(1);
    // Four floats starting at position take in size as the fourth; the assertion below keeps the
    // two adjacent.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, shape)));
    // A divisor of 1 moves these attributes on once per particle, while attribute 0 still steps
    // through the corners.
    for (int a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    static_assert(offsetof(ParticleInstance, size) == offsetof(ParticleInstance, position) + 3 * sizeof(float),
                  "position and size are read as one vec4");
}

GlParticleStream::~GlParticleStream() {
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

int GlParticleStream::draw(const std::vector<ParticleInstance>& particles) {
    if (particles.empty()) return 0;
    glBindVertexArray(vao_);
    stream(buffer_, capacity_, particles.data(), particles.size(), sizeof(ParticleInstance));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    return 1;
}

}  // namespace hr
