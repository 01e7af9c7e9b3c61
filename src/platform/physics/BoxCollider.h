// A box: size is the full edge lengths in the object's space, centred on `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace hr {

class BoxCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    static void describe(Fields<BoxCollider>& f) {
        describeCommon(f);
        f.add("size", &BoxCollider::size_);
    }

    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

    FieldProblem validate(const ComponentRegistry&) const;

protected:
    ColliderShape scaledShape(Vec3 lossyScale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace hr
