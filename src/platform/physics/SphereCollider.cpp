#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace hr {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

ColliderShape SphereCollider::scaledShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = std::fabs(radius_) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return s;
}

std::string SphereCollider::fieldProblem() const {
    return radius_ < 0 ? "radius is negative; its absolute value is used" : "";
}

}  // namespace hr
