#include "platform/render/PrimitiveMesh.h"

#include <cmath>

#include "platform/render/MeshBuilder.h"

namespace hr {

namespace {

// Few enough triangles that a crowd of villagers costs less than the field they stand on.
constexpr int kSegments = 16;  // around round shapes
constexpr int kRings = 8;      // pole to pole on the sphere

Vec3 ring(int i, float radius, float y, int segments = kSegments) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(a), y, -radius * std::sin(a)};
}

void box(Builder& b) {
    const float h = 0.5f;
    b.flat({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, 0);      // +z
    b.flat({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}, 0);  // -z
    b.flat({{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}}, 0);      // +x
    b.flat({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, 0);  // -x
    b.flat({{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}, 0);      // +y
    b.flat({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, 0);  // -y
}

// A disc facing up (or down) at height y.
void disc(Builder& b, float y, bool up, float part, int segments = kSegments) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = b.vertex({0, y, 0}, n, part);
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    const auto count = static_cast<uint32_t>(segments);
    for (int i = 0; i < segments; ++i) b.vertex(ring(i, 0.5f, y, segments), n, part);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t a = first + i, c = first + (i + 1) % count;
        up ? b.triangle(centre, a, c) : b.triangle(centre, c, a);
    }
}

void cylinder(Builder& b, int segments = kSegments) {
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        Vec3 n = ring(i, 1, 0, segments);
        b.vertex(ring(i, 0.5f, -0.5f, segments), n, 0);
        b.vertex(ring(i, 0.5f, 0.5f, segments), n, 0);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        uint32_t lo = first + 2 * i, hi = lo + 1, lo2 = lo + 2, hi2 = lo + 3;
        b.triangle(lo, lo2, hi2);
        b.triangle(lo, hi2, hi);
    }
    disc(b, 0.5f, true, 1, segments);
    disc(b, -0.5f, false, 1, segments);
}

void cone(Builder& b) {
    // Side normals lean up by the slope: radius 0.5 over height 1.
    for (int i = 0; i < kSegments; ++i) {
        Vec3 mid = ring(i, 1, 0) * 0.5f + ring(i + 1, 1, 0) * 0.5f;
        Vec3 n0 = ring(i, 1, 0.5f), n1 = ring(i + 1, 1, 0.5f), nTip = mid.normalized() + Vec3{0, 0.5f, 0};
        uint32_t a = b.vertex(ring(i, 0.5f, -0.5f), n0, 0);
        uint32_t c = b.vertex(ring(i + 1, 0.5f, -0.5f), n1, 0);
        uint32_t tip = b.vertex({0, 0.5f, 0}, nTip, 0);
        b.triangle(a, c, tip);
    }
    disc(b, -0.5f, false, 1);
}

// Latitude rings from the top pole down; a capsule splits the sphere at its equator and moves
// each half `stretch` away from the middle.
void roundBody(Builder& b, float stretch) {
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    const int rings = stretch > 0 ? kRings + 1 : kRings;  // the capsule repeats the equator
    for (int r = 0; r <= rings; ++r) {
        int latIndex = (stretch > 0 && r > kRings / 2) ? r - 1 : r;
        float lat = kPi * static_cast<float>(latIndex) / kRings;
        float y = 0.5f * std::cos(lat), radius = 0.5f * std::sin(lat);
        float shift = stretch > 0 ? (r <= kRings / 2 ? stretch : -stretch) : 0;
        for (int i = 0; i <= kSegments; ++i) {
            Vec3 onSphere = ring(i, radius, y);
            b.vertex(onSphere + Vec3{0, shift, 0}, onSphere, 0);
        }
    }
    const uint32_t stride = kSegments + 1;
    const uint32_t last = static_cast<uint32_t>(rings) - 1;
    for (uint32_t r = 0; r <= last; ++r)
        for (uint32_t i = 0; i < kSegments; ++i) {
            uint32_t a = first + r * stride + i, below = a + stride;
            if (r != last) b.triangle(a, below, below + 1);  // the bottom pole's would be empty
            if (r != 0) b.triangle(a, below + 1, a + 1);     // so would the top pole's
        }
}

// A grid rather than one quad: light and fog are worked out at the vertices, and a field-sized
// plane needs them closer together than its corners.
void plane(Builder& b, int cells) {
    const auto n = static_cast<uint32_t>(cells);
    const float step = 1.0f / static_cast<float>(cells);
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (uint32_t z = 0; z <= n; ++z)
        for (uint32_t x = 0; x <= n; ++x)
            b.vertex({static_cast<float>(x) * step - 0.5f, 0, 0.5f - static_cast<float>(z) * step}, {0, 1, 0}, 0);
    for (uint32_t z = 0; z < n; ++z)
        for (uint32_t x = 0; x < n; ++x) {
            uint32_t a = first + z * (n + 1) + x, c = a + n + 1;
            b.triangle(a, a + 1, c + 1);
            b.triangle(a, c + 1, c);
        }
}

void roof(Builder& b) {
    const float h = 0.5f;
    b.flat({{-h, -h, h}, {h, -h, h}, {h, h, 0}, {-h, h, 0}}, 0);    // slope towards +z
    b.flat({{h, -h, -h}, {-h, -h, -h}, {-h, h, 0}, {h, h, 0}}, 0);  // slope towards -z
    b.flat({{h, -h, h}, {h, -h, -h}, {h, h, 0}}, 1);                // gable at +x
    b.flat({{-h, -h, -h}, {-h, -h, h}, {-h, h, 0}}, 1);             // gable at -x
    b.flat({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, 1);
}

}  // namespace

MeshData buildPrimitiveMesh(Primitive shape) {
    Builder b;
    switch (shape) {
        case Primitive::Box: box(b); break;
        case Primitive::Cylinder: cylinder(b); break;
        case Primitive::Cone: cone(b); break;
        case Primitive::Sphere: roundBody(b, 0); break;
        case Primitive::Capsule: roundBody(b, 0.5f); break;
        case Primitive::Plane: plane(b, 16); break;
        case Primitive::Roof: roof(b); break;
        default: break;  // a game's shape: Shapes.h builds it
    }
    return std::move(b.mesh);
}

MeshData buildCylinder(int segments) {
    Builder b;
    cylinder(b, segments);
    return std::move(b.mesh);
}

MeshData buildPlaneGrid(int cells) {
    Builder b;
    plane(b, cells);
    return std::move(b.mesh);
}

}  // namespace hr
