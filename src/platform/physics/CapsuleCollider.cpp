/*
 * Turns a capsule's radius, height and axis into a world-sized shape and checks those fields. The
 * setters store whatever they get and report the change through changed(); scaledShape makes the
 * best of bad values, while validate names the first one it finds.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldRanges.h"

namespace hr {

namespace {
int validAxis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
}  // namespace

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    changed();
}

ColliderShape CapsuleCollider::scaledShape(Vec3 scale) const {
    int axis = validAxis(direction_);
    float sc[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The caps stay round, so the larger of the two scales across the axis sizes the radius.
    float radial = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = static_cast<uint8_t>(axis);
    s.radius = std::fabs(radius_) * radial;
    // Height includes both caps: radius 0.5 and height 2 at scale 1 leave 1 - 0.5 = 0.5, while
    // height 0.6 gives -0.2, held at 0.
    s.halfSegment = std::max(0.0f, std::fabs(height_) * sc[axis] / 2 - s.radius);
    return s;
}

FieldProblem CapsuleCollider::validate(const ComponentRegistry&) const {
    if (FieldProblem common = validateCommon()) return common;
    if (direction_ != validAxis(direction_))
        return {"direction", std::to_string(direction_) + " is not 0 (x), 1 (y) or 2 (z)"};
    if (radius_ < 0) return {"radius", "must not be negative"};
    if (height_ < 0) return {"height", "must not be negative"};
    if (FieldProblem p = outOfRange("radius", radius_, 0, kMaxLength)) return p;
    return outOfRange("height", height_, 0, kMaxLength);
}

}  // namespace hr
