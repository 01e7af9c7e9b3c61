// The shapes' meshes on the GPU, each with its own instance buffer, drawn instanced: every
// instance of a primitive in one draw call.
#pragma once

#include <array>
#include <cstddef>

#include "platform/render/FrameData.h"

namespace hr {

class GlMeshSet {
public:
    GlMeshSet();
    ~GlMeshSet();
    GlMeshSet(const GlMeshSet&) = delete;
    GlMeshSet& operator=(const GlMeshSet&) = delete;

    // Copies a batch's instances to the GPU (once per frame, before its draws).
    void upload(size_t slot, const MeshBatch& batch);
    // Draws `count` uploaded instances from `first` on; returns the draw calls made (0 or 1).
    int draw(size_t slot, size_t first, size_t count);
    size_t triangles(size_t slot) const { return static_cast<size_t>(meshes_[slot].indexCount / 3); }

private:
    void pointInstancesAt(size_t first);
    void fill(size_t slot);
    struct Mesh {
        unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0;
        size_t capacity = 0;  // instances the buffer holds
        size_t first = 0;     // instance the attributes point at
        bool filled = false;  // has its vertices
    };
    std::array<Mesh, kMeshSlotCount> meshes_;  // by FrameData's mesh slot
};

}  // namespace hr
