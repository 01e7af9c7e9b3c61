// A capsule: `height` is its full length from cap to cap along `direction` (0 x, 1 y, 2 z);
// a height below twice the radius leaves a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace hr {

class CapsuleCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    static void describe(Fields<CapsuleCollider>& f) {
        describeCommon(f);
        f.add("radius", &CapsuleCollider::radius_);
        f.add("height", &CapsuleCollider::height_);
        f.add("direction", &CapsuleCollider::direction_);
    }

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    FieldProblem validate(const ComponentRegistry&) const;

protected:
    ColliderShape scaledShape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

}  // namespace hr
