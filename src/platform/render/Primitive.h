// The mesh shapes the renderer builds in code. Each fits a 1 x 1 x 1 box centred on the
// origin, except the capsule (1 x 2 x 1, as tall as two widths) and the plane (1 x 1 on the
// ground, facing up). The roof is a wedge whose ridge runs along x at the top. The rest are
// the field's own forms: a bevelled box, a faceted wheel (tyre and hub), a faceted round crown
// for trees and bushes, a bale with two bands, and the three states of a grass patch that a
// player must tell apart by shape: tall tufts of blades, short stubble, low charred stumps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

enum class Primitive : uint8_t {
    Box,
    Cylinder,
    Cone,
    Sphere,
    Capsule,
    Plane,
    Roof,
    Bevel,
    Wheel,
    Crown,
    Bale,
    Tuft,
    Stubble,
    Char
};

inline constexpr std::array<std::string_view, 14> kPrimitiveNames{"box",   "cylinder", "cone",    "sphere", "capsule",
                                                                  "plane", "roof",     "bevel",   "wheel",  "crown",
                                                                  "bale",  "tuft",     "stubble", "char"};
inline constexpr int kPrimitiveCount = static_cast<int>(kPrimitiveNames.size());

template <>
struct FieldCodec<Primitive> : NamedEnumCodec<Primitive, kPrimitiveNames> {};

}  // namespace hr
