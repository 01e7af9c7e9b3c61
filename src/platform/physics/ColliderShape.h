// A collider's shape where it is in the world, exact: boxes have sharp corners and capsules
// are a segment swept by a radius. Trigger contacts, ray queries and the "contains the ray's
// origin" rule use it, so none of them depends on the margins and cached contact points of a
// physics engine.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Math.h"

namespace hr {

struct ShapeHit {
    float distance = 0;
    Vec3 normal;
};

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 center;            // world
    Quat rotation;          // world
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: from its centre to the centre of either cap
    uint8_t axis = 1;       // capsule: the local axis the segment lies on (0 x, 1 y, 2 z)

    // Same kind and size; placement aside.
    bool sameSize(const ColliderShape& o) const;
    // Points on the surface count as inside; shapes that touch overlap.
    bool contains(Vec3 point) const;
    bool overlaps(const ColliderShape& other) const;
    // The world-aligned box around it.
    void bounds(Vec3& lo, Vec3& hi) const;
    // Where a ray along a unit direction first enters the shape, if within maxDistance. A
    // ray that starts inside reports nothing.
    std::optional<ShapeHit> ray(Vec3 origin, Vec3 direction, float maxDistance) const;
    // The capsule's segment in world space.
    Vec3 segmentEnd(float side) const;
};

}  // namespace hr
