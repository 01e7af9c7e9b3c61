/*
 * Checks the geometry of built-in and game shapes without drawing them. Each row of the table at
 * the end names a shape and what is expected of it, and one parameterised test looks it up, builds
 * its mesh and measures that. The vertex pass covers size, centring, normals and material parts;
 * the triangle pass then covers index range and winding. A new shape needs only a new row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameShapes.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Shapes.h"

namespace hr {
namespace {

// The engine's shapes and the game's, by the names scene files use.
struct Shape {
    const char* name;
    Vec3 extent;    // size of the bounding box
    bool hasPart1;  // has faces for the second material
    // Set to false for shapes with hollows or separate pieces, where a correct outer face may
    // still point towards the middle.
    bool convex = true;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, FitsItsBoxAndFacesOutwards) {
    const Shape& shape = GetParam();
    // This runs for every row, so registering the same shapes again in one process has to be
    // harmless.
    registerGameShapes();
    ASSERT_TRUE(findShape(shape.name).has_value()) << shape.name;
    MeshData m = buildShape(*findShape(shape.name));
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool part1 = false;
    for (const MeshVertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
        part1 |= v.part == 1;
    }
    Vec3 ext = hi - lo;
    EXPECT_NEAR(ext.x, shape.extent.x, 1e-4f);
    EXPECT_NEAR(ext.y, shape.extent.y, 1e-4f);
    EXPECT_NEAR(ext.z, shape.extent.z, 1e-4f);
    // A box from -0.5 to 0.5 sums to zero on each axis, while any shift leaves a remainder.
    EXPECT_NEAR((hi + lo).length(), 0, 1e-4f) << "centred on the origin";
    EXPECT_EQ(part1, shape.hasPart1);

    // Every real triangle winds counter-clockwise seen from outside: its geometric normal
    // agrees with its vertex normals, and (the shapes being convex) points away from the middle.
    int triangles = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // This stops the test before the next lines index the vertices with a bad value.
        ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        Vec3 n = cross(b.position - a.position, c.position - a.position);
        // Corners that coincide or lie in a line give a cross product of zero, which has no
        // direction to compare.
        if (n.length() < 1e-6f) continue;  // the poles of round shapes
        ++triangles;
        Vec3 centroid = (a.position + b.position + c.position) / 3;
        for (const MeshVertex* v : {&a, &b, &c}) EXPECT_GT(dot(n, v->normal), 0) << "triangle " << i / 3;
        // The plane passes through the origin, so its normal is at right angles to every centroid
        // and the product would be 0, not above it.
        if (std::string_view(shape.name) != "plane" && shape.convex) {
            EXPECT_GT(dot(n, centroid), 0) << "triangle " << i / 3;
        }
    }
    // Without this, a mesh made up only of degenerate triangles would pass with nothing checked.
    EXPECT_GT(triangles, 0);
}

// In a row, the first flag is hasPart1 and the optional second is convex. The last argument names
// each test after its shape, so names must be unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(Shape{"box", {1, 1, 1}, false}, Shape{"cylinder", {1, 1, 1}, true},
                                           Shape{"cone", {1, 1, 1}, true}, Shape{"sphere", {1, 1, 1}, false},
                                           Shape{"capsule", {1, 2, 1}, false}, Shape{"plane", {1, 0, 1}, false},
                                           Shape{"roof", {1, 1, 1}, true}, Shape{"bevel", {1, 1, 1}, true},
                                           Shape{"wheel", {1, 1, 1}, true}, Shape{"crown", {1, 1, 1}, false},
                                           Shape{"bale", {1, 1, 1}, true, false}, Shape{"tuft", {1, 1, 1}, true, false},
                                           Shape{"stubble", {1, 1, 1}, true, false},
                                           Shape{"char", {1, 1, 1}, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr
