/*
 * Holds one vertex array per mesh slot, with buffers for its vertices, its triangles and the
 * instances to draw. The meshes are built once and stay on the card, while the instances are
 * replaced by each upload. A slot is uploaded first and then drawn, in one or more runs of its
 * instances, each run a single instanced call. All of it needs the GL context to be current, from
 * construction to destruction.
 */
#include "platform/backend/GlMeshSet.h"

#include <cstddef>
#include <cstdint>

#include "platform/backend/GlApi.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Shapes.h"

namespace hr {

GlMeshSet::GlMeshSet() {
    for (size_t i = 0; i < kMeshSlotCount; ++i) {
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);

        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        // The pointer call records the buffer bound at that moment in the vertex array, so the
        // vertex buffer must be bound here and the instance buffer before the attributes further
        // down.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, part)));
        glGenBuffers(1, &m.indices);
        // Unlike the array buffer, this binding is itself part of the vertex array, so binding
        // that array again is enough for fill and draw to find the triangles.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);

        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        for (int a = 0; a < 7; ++a) {
            glEnableVertexAttribArray(3 + a);
            // Divisor 1 moves these attributes on once per instance instead of once per vertex.
            glVertexAttribDivisor(3 + a, 1);
        }
        pointInstancesAt(0);
        fill(i);
    }
    glBindVertexArray(0);
    static_assert(sizeof(InstanceData) == sizeof(float) * 28, "instance attributes assume tightly packed floats");
}

// A slot's vertices and triangles; a shape registered after the renderer was made gets them at
// its first upload.
void GlMeshSet::fill(size_t slot) {
    Mesh& m = meshes_[slot];
    const bool shape = slot < kMaxShapes;
    // The slot stays unfilled, so upload tries again once the shape is registered.
    if (shape && slot >= shapeCount()) return;
    // The low slots are the shapes by number; those from kMaxShapes on are coarser or finer
    // versions of the plane and the cylinder.
    MeshData data = shape                         ? buildShape(static_cast<Primitive>(slot))
                    : slot == kCoarsePlaneSlot    ? buildPlaneGrid(kCoarsePlaneCells)
                    : slot == kCoarseCylinderSlot ? buildCylinder(kCoarseCylinderSegments)
                                                  : buildPlaneGrid(kMediumPlaneCells);
    m.filled = true;
    m.indexCount = static_cast<int>(data.indices.size());
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
}

GlMeshSet::~GlMeshSet() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
}

// Attributes 3..6: the model matrix by columns; 7, 8: part colours; 9: emission. Starting
// them at an offset draws a later run of instances (base instances are not in GLES 3).
// Needs the mesh's vertex array and instance buffer bound.
void GlMeshSet::pointInstancesAt(size_t first) {
    const GLsizei stride = sizeof(InstanceData);
    // Seven groups of four floats make up an instance's 112 bytes. With first = 10, attribute 4 (a
    // = 1) starts at 10 * 112 + 16 = 1136.
    for (int a = 0; a < 7; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(first * sizeof(InstanceData) + sizeof(float) * 4 * a));
}

void GlMeshSet::upload(size_t slot, const MeshBatch& batch) {
    Mesh& m = meshes_[slot];
    if (batch.instances.empty()) return;
    if (!m.filled) {
        fill(slot);
        // Fill leaves the slot's vertex array bound; unbound here, it cannot be changed by a later
        // index buffer binding meant for something else.
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    size_t bytes = batch.instances.size() * sizeof(InstanceData);
    // Grown by half as much again, so that a slowly rising count does not allocate each time: 100
    // instances make room for 150. The buffer keeps its name, so the attribute pointers remain
    // valid.
    if (batch.instances.size() > m.capacity) {
        m.capacity = batch.instances.size() + batch.instances.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity * sizeof(InstanceData)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.instances.data());
}

int GlMeshSet::draw(size_t slot, size_t first, size_t count) {
    if (count == 0) return 0;
    Mesh& m = meshes_[slot];
    glBindVertexArray(m.vao);
    // The offset is stored in the vertex array and outlasts this call, so it is set again only
    // when the run starts elsewhere. Going back to 0 after a later run counts as such a change.
    if (first != m.first) {
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        pointInstancesAt(first);
        m.first = first;
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    // The number of draw calls made, for the caller to add up; an empty run makes none.
    return 1;
}

}  // namespace hr
