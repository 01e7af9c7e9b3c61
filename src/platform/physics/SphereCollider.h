// A sphere; a non-uniform scale uses its largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace hr {

// A collider that holds only a radius and leaves shared fields and change reporting to its base.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    static void describe(Fields<SphereCollider>& f) {
        describeCommon(f);
        f.add("radius", &SphereCollider::radius_);
    }

    float radius() const { return radius_; }
    void setRadius(float r);

    FieldProblem validate(const ComponentRegistry&) const;

protected:
    ColliderShape scaledShape(Vec3 lossyScale) const override;

private:
    // Unscaled; at scale 1 the default makes a sphere one unit across.
    float radius_ = 0.5f;
};

}  // namespace hr
