/*
 * Holds a box's edge lengths, calls changed() when they are set, and turns them into half extents
 * for the physics shape.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/scene/FieldRanges.h"

namespace hr {

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    changed();
}

ColliderShape BoxCollider::scaledShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    Vec3 full = scaleComponents(size_, scale);
    // A mirrored scale must not give negative extents: size 2 under scale -3 gives 3.
    s.halfExtents = {std::fabs(full.x) / 2, std::fabs(full.y) / 2, std::fabs(full.z) / 2};
    return s;
}

FieldProblem BoxCollider::validate(const ComponentRegistry&) const {
    if (FieldProblem common = validateCommon()) return common;
    if (size_.x < 0 || size_.y < 0 || size_.z < 0) return {"size", "edges must not be negative"};
    return outOfRange("size", size_, 0, kMaxLength);
}

}  // namespace hr
