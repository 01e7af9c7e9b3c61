/*
 * Sizes a sphere collider by its object's scale and checks its radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldRanges.h"

namespace hr {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

ColliderShape SphereCollider::scaledShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch per axis, so the largest scale counts, signs dropped: radius 0.5 at
    // scale (1, -3, 2) gives 1.5.
    s.radius = std::fabs(radius_) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return s;
}

FieldProblem SphereCollider::validate(const ComponentRegistry&) const {
    if (FieldProblem common = validateCommon()) return common;
    if (radius_ < 0) return {"radius", "must not be negative"};
    return outOfRange("radius", radius_, 0, kMaxLength);
}

}  // namespace hr
