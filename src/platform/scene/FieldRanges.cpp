/*
 * Tests numbers against a closed range and words the refusal; a value inside gives an empty
 * FieldProblem, which reads as false.
 */
#include "platform/scene/FieldRanges.h"

#include <sstream>

namespace hr {

namespace {

std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Both comparisons fail for NaN, so it lands outside; testing v < min || v > max instead would let
// it through.
bool inside(float v, float min, float max) { return v >= min && v <= max; }

}  // namespace

std::string rangeText(float min, float max) { return "from " + number(min) + " to " + number(max); }

FieldProblem outOfRange(std::string_view field, float v, float min, float max) {
    if (inside(v, min, max)) return {};
    return {std::string(field), "must be " + rangeText(min, max) + ", got " + number(v)};
}

FieldProblem outOfRange(std::string_view field, Vec3 v, float min, float max) {
    if (inside(v.x, min, max) && inside(v.y, min, max) && inside(v.z, min, max)) return {};
    return {std::string(field), "each of x, y and z must be " + rangeText(min, max) + ", got [" + number(v.x) + ", " +
                                    number(v.y) + ", " + number(v.z) + "]"};
}

}  // namespace hr
