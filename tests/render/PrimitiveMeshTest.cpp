/*
 * Builds the mesh of each primitive in turn and checks its geometry without drawing anything. One
 * test body runs once per entry in the list at the end, which gives the expected bounding box,
 * whether a second material is used and whether the shape is convex. A first pass over the
 * vertices gathers the bounds and checks the normals, then a pass over the triangles checks
 * indices and winding. A new primitive is covered only once it has an entry in that list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/PrimitiveMesh.h"

namespace hr {
namespace {

struct Shape {
    Primitive primitive;
    Vec3 extent;    // size of the bounding box
    bool hasPart1;  // has faces for the second material
    // Set to false to skip the test against the middle: a face in a hollow can rightly point
    // towards the origin.
    bool convex = true;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, FitsItsBoxAndFacesOutwards) {
    const Shape& shape = GetParam();
    MeshData m = buildPrimitiveMesh(shape.primitive);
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
    // hi + lo is twice the centre of the box. A capsule from y = -1 to 1 gives 0, one from 0 to 2
    // would give 2.
    EXPECT_NEAR((hi + lo).length(), 0, 1e-4f) << "centred on the origin";
    EXPECT_EQ(part1, shape.hasPart1);

    // Every real triangle winds counter-clockwise seen from outside: its geometric normal
    // agrees with its vertex normals, and (the shapes being convex) points away from the middle.
    int triangles = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // This must stop the test at a bad index, because the next lines read the vertices through
        // it.
        ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        // The length of this product is twice the triangle's area, so a triangle with two corners
        // in one place gives nearly zero and has no direction to check.
        Vec3 n = cross(b.position - a.position, c.position - a.position);
        if (n.length() < 1e-6f) continue;  // the poles of round shapes
        ++triangles;
        Vec3 centroid = (a.position + b.position + c.position) / 3;
        for (const MeshVertex* v : {&a, &b, &c}) EXPECT_GT(dot(n, v->normal), 0) << "triangle " << i / 3;
        // The plane lies in y = 0 through the origin, so its normal is at right angles to each
        // centroid and the product would be 0, not above it.
        if (shape.primitive != Primitive::Plane && shape.convex) {
            EXPECT_GT(dot(n, centroid), 0) << "triangle " << i / 3;
        }
    }
    // Without this a mesh of nothing but collapsed triangles would skip each check above and pass.
    EXPECT_GT(triangles, 0);
}

// The extents are full sizes, so the capsule is 2 high and the plane has no height. The function
// at the end names each case through kPrimitiveNames, which must therefore follow the order of the
// enum.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(Shape{Primitive::Box, {1, 1, 1}, false}, Shape{Primitive::Cylinder, {1, 1, 1}, true},
                      Shape{Primitive::Cone, {1, 1, 1}, true}, Shape{Primitive::Sphere, {1, 1, 1}, false},
                      Shape{Primitive::Capsule, {1, 2, 1}, false}, Shape{Primitive::Plane, {1, 0, 1}, false},
                      Shape{Primitive::Roof, {1, 1, 1}, true}, Shape{Primitive::Bevel, {1, 1, 1}, true},
                      Shape{Primitive::Wheel, {1, 1, 1}, true}, Shape{Primitive::Crown, {1, 1, 1}, false},
                      Shape{Primitive::Bale, {1, 1, 1}, true, false}, Shape{Primitive::Tuft, {1, 1, 1}, true, false},
                      Shape{Primitive::Stubble, {1, 1, 1}, true, false},
                      Shape{Primitive::Char, {1, 1, 1}, true, false}),
    [](const auto& p) { return std::string(kPrimitiveNames[static_cast<int>(p.param.primitive)]); });

}  // namespace
}  // namespace hr
