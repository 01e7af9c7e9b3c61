#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace hr {

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    changed();
}

ColliderShape BoxCollider::scaledShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    Vec3 full = scaleComponents(size_, scale);
    s.halfExtents = {std::fabs(full.x) / 2, std::fabs(full.y) / 2, std::fabs(full.z) / 2};
    return s;
}

std::string BoxCollider::fieldProblem() const {
    if (size_.x < 0 || size_.y < 0 || size_.z < 0) return "size has a negative edge; its absolute value is used";
    return {};
}

}  // namespace hr
