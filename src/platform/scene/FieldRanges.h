// The ranges of the numbers a scene gives to the navigation, physics and rendering set-up. The
// game's world is a few hundred metres across; a length, scale or speed far past these is a
// mistake in the file, refused with its field named before a builder turns it into a cell
// count, a tile count or a buffer size that overflows.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

inline constexpr float kMaxLength = 10'000;  // metres: a position, a size, a distance
inline constexpr float kMaxScale = 1'000;

// A problem naming `field` when `v` is outside [min, max] (NaN is outside), else none.
FieldProblem outOfRange(std::string_view field, float v, float min, float max);
// The same for each of x, y and z.
FieldProblem outOfRange(std::string_view field, Vec3 v, float min, float max);
// "from -10000 to 10000", as the messages write a range.
std::string rangeText(float min, float max);

}  // namespace hr
