// One frame as the GPU needs it, built from a scene without a device (FrameBuilder) and
// drawn by the backend. Vectors are kept between frames so a steady scene allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"
#include "platform/render/Primitive.h"

namespace hr {

// Per instance of a mesh: its world matrix and the colours of its parts.
struct InstanceData {
    Mat4 model;
    Color color0, color1;
    Color emission;
};

// The instances of one primitive worth drawing, in three runs: seen, casting no shadow; seen
// and casting one; unseen but throwing a shadow into view. The camera draws the first two
// runs, the sun's shadow map the last two.
struct MeshBatch {
    std::vector<InstanceData> instances;
    size_t seenNonCasters = 0;
    size_t seenCasters = 0;

    size_t seen() const { return seenNonCasters + seenCasters; }
    size_t firstCaster() const { return seenNonCasters; }
    size_t casters() const { return instances.size() - seenNonCasters; }
};

struct ParticleInstance {
    Vec3 position;
    float size = 1;
    Color color;  // premultiplied; alpha below the colour's brightness adds light
    float shape = 0;
};

enum class QuadKind : int { Solid = 0, Rounded = 1, Circle = 2, Text = 3, Disc = 4, Ring = 5, Banded = 6, Faceted = 7 };

// A corner of a screen or world-text quad. For shapes, uv is the offset from the quad's
// centre and params holds (kind, half width, half height, corner radius) in the same units;
// for text, uv is an atlas coordinate and params is (kind, outline, 0, 0).
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    float params[4] = {0, 0, 0, 0};
};

// The meshes a frame draws, one slot each: the shapes by id (Primitive.h), then coarser grids of
// the plane and a coarser cylinder. A plane's grid only carries the fog (its light is the same all over and its shadow
// lookup is straight across it), so a pad of a few metres needs no more than its corners, and a field no more than a
// few cells: every vertex and triangle the fine grid would add is work for the software renderer's main thread.
inline constexpr size_t kCoarsePlaneSlot = kMaxShapes, kMediumPlaneSlot = kMaxShapes + 1;
inline constexpr int kCoarsePlaneCells = 1, kMediumPlaneCells = 4;
// A cylinder small on screen (a coin of a full pile seen from the camera) with half the sides:
// under kCoarseCylinderShare of the view's height its outline moves by less than a pixel.
inline constexpr size_t kCoarseCylinderSlot = kMaxShapes + 2;
inline constexpr int kCoarseCylinderSegments = 8;
inline constexpr float kCoarseCylinderShare = 1.0f / 64;
inline constexpr size_t kMeshSlotCount = kMaxShapes + 3;

struct FrameData {
    bool hasCamera = false;
    Mat4 viewProjection;
    Mat4 lightViewProjection;
    Vec3 cameraPosition, cameraRight, cameraUp, cameraForward;
    Vec2 viewTan{0.577f, 0.325f};       // half the view's height and width at one unit ahead
    Color sky{0.55f, 0.75f, 0.95f, 1};  // at the horizon
    Color zenith{0.55f, 0.75f, 0.95f, 1};
    Vec3 lightDirection{0, -1, 0};  // the way the light travels, unit length
    Color lightColor{1, 1, 1, 1};   // times intensity
    float ambient = 0.5f;
    float shadowStrength = 0.6f;
    float shadowTexelWorld = 0.05f;  // world size of one shadow map texel
    float fogStart = 45, fogEnd = 140;

    std::array<MeshBatch, kMeshSlotCount> batches;  // by slot
    std::vector<ParticleInstance> particles;        // far to near
    std::vector<QuadVertex> worldText;              // triangles in world space
    std::vector<QuadVertex> screen;                 // triangles in canvas pixels, in drawing order
    Vec2 canvas{720, 1280};

    size_t objects = 0;
    size_t instances() const {  // seen by the camera
        size_t n = 0;
        for (const MeshBatch& b : batches) n += b.seen();
        return n;
    }
};

}  // namespace hr
