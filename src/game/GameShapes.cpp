// The field's own forms, each in the unit box centred on the origin like the engine's shapes.
// Faces are flat, so every form reads as faceted low-poly under the sun.
#include "game/GameShapes.h"

#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Shapes.h"

namespace hr {

namespace {

float hashed(int i) {
    float s = std::sin(static_cast<float>(i) * 12.9898f + 4.1414f) * 43758.5453f;
    return s - std::floor(s);
}

float& axisOf(Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

Vec3 around(float angle, float radius, float y) { return {radius * std::cos(angle), y, -radius * std::sin(angle)}; }

void cuboid(Builder& b, Vec3 lo, Vec3 hi, float part) {
    Vec3 c = (lo + hi) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {axisOf(lo, axis), axisOf(hi, axis)}) {
            std::vector<Vec3> quad;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (auto [su, sv] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                Vec3 p;
                axisOf(p, axis) = side;
                axisOf(p, u) = su ? axisOf(hi, u) : axisOf(lo, u);
                axisOf(p, v) = sv ? axisOf(hi, v) : axisOf(lo, v);
                quad.push_back(p);
            }
            b.facing(quad, c, part);
        }
}

// Faces part 0, the cut edges and corners part 1 (a trim colour where one is given).
void bevel(Builder& b) {
    const float h = 0.5f, i = 0.42f;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<Vec3> face;
            for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vec3 p;
                axisOf(p, axis) = s * h, axisOf(p, u) = su * i, axisOf(p, v) = sv * i;
                face.push_back(p);
            }
            b.facing(face, {}, 0);
            // The edge between this face and the next axis's, both signs of that axis.
            for (float t : {-1.0f, 1.0f}) {
                std::vector<Vec3> edge;
                for (float along : {-1.0f, 1.0f})
                    for (bool onFace : {true, false}) {
                        Vec3 p;
                        axisOf(p, axis) = s * (onFace ? h : i), axisOf(p, u) = t * (onFace ? i : h);
                        axisOf(p, v) = along * i;
                        edge.push_back(p);
                    }
                std::swap(edge[2], edge[3]);
                b.facing(edge, {}, 1);
            }
        }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.facing({{sx * h, sy * i, sz * i}, {sx * i, sy * h, sz * i}, {sx * i, sy * i, sz * h}}, {}, 1);
}

// A twelve-sided tyre around y; the hub discs on both flanks are part 1.
void wheel(Builder& b) {
    constexpr int kSides = 12;
    const float outer = 0.5f, hub = 0.3f;
    for (int k = 0; k < kSides; ++k) {
        float a0 = 2 * kPi * static_cast<float>(k) / kSides, a1 = 2 * kPi * static_cast<float>(k + 1) / kSides;
        b.facing({around(a0, outer, -0.5f), around(a1, outer, -0.5f), around(a1, outer, 0.5f), around(a0, outer, 0.5f)},
                 {}, 0);
        for (float y : {-0.5f, 0.5f}) {
            b.facing({around(a0, hub, y), around(a1, hub, y), around(a1, outer, y), around(a0, outer, y)}, {}, 0);
            b.facing({{0, y, 0}, around(a0, hub, y), around(a1, hub, y)}, {}, 1);
        }
    }
}

// An icosahedron split once: 80 facets, round enough for a tree crown, a bush or a head.
void crown(Builder& b) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    auto onSphere = [](Vec3 p) { return p.normalized() * 0.5f; };
    for (const auto& f : faces) {
        Vec3 a = onSphere(v[f[0]]), c = onSphere(v[f[1]]), d = onSphere(v[f[2]]);
        Vec3 ac = onSphere(a + c), cd = onSphere(c + d), da = onSphere(d + a);
        for (auto tri : {std::array{a, ac, da}, {ac, c, cd}, {da, cd, d}, {ac, cd, da}})
            b.facing({tri[0], tri[1], tri[2]}, {}, 0);
    }
}

// A square bale with two bands (part 1) standing proud of it.
void bale(Builder& b) {
    cuboid(b, {-0.5f, -0.46f, -0.46f}, {0.5f, 0.46f, 0.46f}, 0);
    for (float x : {-0.26f, 0.26f}) cuboid(b, {x - 0.06f, -0.5f, -0.5f}, {x + 0.06f, 0.5f, 0.5f}, 1);
}

// A low eight-sided base (part 1) with blades (part 0) rising from it: three-sided spikes of
// varied height leaning outwards. The first blade reaches the top of the box.
struct Blades {
    int count;
    float baseTop;   // top of the base slab
    float shortest;  // of the room above the base, the shortest blade's share
    float width, lean;
};

void blades(Builder& b, const Blades& s, int seed) {
    constexpr int kSides = 8;
    std::vector<Vec3> top;
    for (int k = 0; k < kSides; ++k) {
        float a0 = 2 * kPi * static_cast<float>(k) / kSides, a1 = 2 * kPi * static_cast<float>(k + 1) / kSides;
        b.facing({around(a0, 0.5f, -0.5f), around(a1, 0.5f, -0.5f), around(a1, 0.5f, s.baseTop),
                  around(a0, 0.5f, s.baseTop)},
                 {0, (s.baseTop - 0.5f) / 2, 0}, 1);
        top.push_back(around(a0, 0.5f, s.baseTop));
    }
    b.facing(top, {0, -0.5f, 0}, 1);  // one flat face: a field of patches shades 8 corners, not 24
    const float room = 0.5f - s.baseTop, reach = 0.48f - std::max(s.width, s.lean);
    for (int i = 0; i < s.count; ++i) {
        float r = reach * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(s.count));
        float a = static_cast<float>(i) * 2.39996f + hashed(seed + i);
        Vec3 foot = around(a, r, s.baseTop - 0.02f);
        float height = i == 0 ? 1.0f : lerp(s.shortest, 1.0f, hashed(seed + 31 * i));
        Vec3 tip = around(a, r + s.lean * (0.5f + 0.5f * hashed(seed + 7 * i)), s.baseTop + room * height);
        Vec3 c0 = foot + around(a + 0.5f, s.width, 0), c1 = foot + around(a + 2.6f, s.width, 0),
             c2 = foot + around(a + 4.7f, s.width, 0);
        Vec3 inside = (c0 + c1 + c2 + tip) / 4;
        b.facing({c0, c1, tip}, inside, 0);
        b.facing({c1, c2, tip}, inside, 0);
        b.facing({c2, c0, tip}, inside, 0);
    }
}

// A shape's mesh from the function that builds it.
template <void (*Make)(Builder&)>
MeshData form() {
    Builder b;
    Make(b);
    return std::move(b.mesh);
}

MeshData tuft() {
    Builder b;
    blades(b, {14, -0.4f, 0.5f, 0.085f, 0.1f}, 1);
    return std::move(b.mesh);
}
MeshData stubble() {
    Builder b;
    blades(b, {18, -0.2f, 0.55f, 0.05f, 0.02f}, 2);
    return std::move(b.mesh);
}
MeshData charred() {
    Builder b;
    blades(b, {8, -0.3f, 0.3f, 0.11f, 0.22f}, 3);
    return std::move(b.mesh);
}

}  // namespace

void registerGameShapes() {
    registerShape("bevel", form<bevel>);
    registerShape("wheel", form<wheel>);
    registerShape("crown", form<crown>);
    registerShape("bale", form<bale>);
    registerShape("tuft", tuft);
    registerShape("stubble", stubble);
    registerShape("char", charred);
}

}  // namespace hr
