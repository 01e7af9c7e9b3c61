// The mesh shapes the renderer draws, by id. The engine builds its own in code: each fits a
// 1 x 1 x 1 box centred on the origin, except the capsule (1 x 2 x 1, as tall as two widths)
// and the plane (1 x 1 on the ground, facing up); the roof is a wedge whose ridge runs along x
// at the top. A game's own shapes are registered after them (platform/render/Shapes.h) and take
// the ids that follow, up to kMaxShapes in all; scene files name every shape by its name.
#pragma once

#include <cstdint>

#include "platform/scene/Fields.h"

namespace hr {

enum class Primitive : uint8_t { Box, Cylinder, Cone, Sphere, Capsule, Plane, Roof };

inline constexpr int kBuiltInShapeCount = 7;
inline constexpr int kMaxShapes = 32;

// By the shape's name; an unknown name is bad content and the message lists the names known.
template <>
struct FieldCodec<Primitive> {
    static const ValueCodec& codec();  // in Shapes.cpp
};

}  // namespace hr
