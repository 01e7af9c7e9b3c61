// Triangle meshes for the primitives, built once in code. A vertex's `part` picks the
// material: part 0 takes materials[0], part 1 materials[1] (the caps of a cylinder, the base
// of a cone, the gable ends and floor of a roof), falling back to materials[0].
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Primitive.h"

namespace hr {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float part = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles wound counter-clockwise seen from outside
};

MeshData buildPrimitiveMesh(Primitive shape);
// The plane as a grid of cells x cells squares (the plane primitive has 16).
MeshData buildPlaneGrid(int cells);
// The cylinder with `segments` sides (the primitive has 16).
MeshData buildCylinder(int segments);

}  // namespace hr
