// What colliders have in common: a centre in the object's space, the trigger switch, the
// collision category and mask (CollisionFilter.h), and the body they belong to. Colliders
// follow their object (position, rotation, lossy scale) before every physics step; their
// fields may be set any time, the physics world picks the change up at the next step or ray
// query. The scene loader refuses bad values (each type's validate); a bad size set from code
// gets the nearest sensible shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/scene/Fields.h"

namespace hr {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    const std::string& category() const { return category_; }
    void setCategory(std::string name);
    const CategoryNames& mask() const { return mask_; }
    void setMask(CategoryNames categories);

    // The nearest live body on this object or up its parents; null for a static collider.
    RigidBody* attachedRigidBody() const;

    // Where the collider is now, from its object's world placement.
    ColliderShape worldShape() const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

protected:
    Collider() = default;
    Collider(const Collider& o)
        : Component(o), center_(o.center_), trigger_(o.trigger_), category_(o.category_), mask_(o.mask_) {}

    // Kind and size in world units for the object's lossy scale; placement is filled in by
    // worldShape.
    virtual ColliderShape scaledShape(Vec3 lossyScale) const = 0;
    // For setters of the derived types.
    void changed();
    // The fields every collider has, for the derived types' validate.
    FieldProblem validateCommon() const;

    template <class T>
    static void describeCommon(Fields<T>& f) {
        f.template add<Vec3>("center", &Collider::center_);
        f.template add<bool>("isTrigger", &Collider::trigger_);
        f.template add<std::string>("category", &Collider::category_);
        f.template add<CategoryNames>("mask", &Collider::mask_);
    }

private:
    friend class PhysicsWorld;
    Vec3 center_{};
    bool trigger_ = false;
    std::string category_{CollisionCategories::kDefault};
    CategoryNames mask_{std::string(CollisionCategories::kEverything)};
    PhysicsWorld* world_ = nullptr;
    uint32_t serial_ = 0;  // attach order in its scene; orders contact pairs
    int32_t proxy_ = -1;   // index of its proxy in the world while live
};

}  // namespace hr
