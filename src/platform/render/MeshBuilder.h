// The triangle builder the engine's shapes (PrimitiveMesh.cpp) and a game's own shapes share.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/render/PrimitiveMesh.h"

namespace hr {

class Builder {
public:
    MeshData mesh;

    uint32_t vertex(Vec3 p, Vec3 n, float part) {
        mesh.vertices.push_back({p, n.normalized(), part});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // A flat polygon, its corners counter-clockwise seen from outside.
    void flat(std::initializer_list<Vec3> corners, float part) { polygon(std::vector<Vec3>(corners), part); }
    // A flat polygon of a convex body around `inside`: wound to face away from it.
    void facing(std::vector<Vec3> p, Vec3 inside, float part) {
        Vec3 mid{};
        for (Vec3 c : p) mid += c / static_cast<float>(p.size());
        if (dot(cross(p[1] - p[0], p[2] - p[0]), mid - inside) < 0) std::reverse(p.begin(), p.end());
        polygon(std::move(p), part);
    }

private:
    void polygon(std::vector<Vec3> p, float part) {
        Vec3 n = cross(p[1] - p[0], p[2] - p[0]).normalized();
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (Vec3 c : p) vertex(c, n, part);
        for (uint32_t i = 1; i + 1 < p.size(); ++i) triangle(first, first + i, first + i + 1);
    }
};

}  // namespace hr
