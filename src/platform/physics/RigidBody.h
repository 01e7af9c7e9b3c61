// A body simulated by the physics world. Every collider on its object and below it (down to
// the next body) forms one compound: solid ones collide, triggers report contacts.
//
// After each step a dynamic body writes its placement back to the object; moving the object
// from code places the body there before the next step. A kinematic body is never moved by
// the simulation and follows its object. The body turns about its object's origin.
// Velocities are in world units per second (angular: radians per second); frozen axes are
// world axes the body does not move along or turn about, which keeps a vehicle driven by
// velocity upright. Nothing rubs a body (no friction, damping or bounce): given a velocity, it
// moves exactly that far per step until something solid stops it.
#pragma once

#include "platform/scene/Fields.h"

namespace hr {

class PhysicsWorld;

class RigidBody : public Component {
public:
    static constexpr std::string_view kTypeName = "RigidBody";
    static void describe(Fields<RigidBody>& f);

    RigidBody() = default;
    RigidBody(const RigidBody& o);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    float mass() const { return mass_; }
    void setMass(float kg);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);

    struct Axes {
        bool x = false, y = false, z = false;
        bool any() const { return x || y || z; }
    };
    Axes frozenRotation() const { return {freezeRotationX_, freezeRotationY_, freezeRotationZ_}; }
    void setFrozenRotation(Axes axes);
    Axes frozenPosition() const { return {freezePositionX_, freezePositionY_, freezePositionZ_}; }
    void setFrozenPosition(Axes axes);

    // Mass above 0, even on a kinematic body: code may make it dynamic. A mass of 0 or less set
    // from code gets a small mass.
    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class BodyProxy;
    void changed();

    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    // Kept here until the body exists in the simulation, then read from it.
    Vec3 velocity_;
    Vec3 angularVelocity_;

    PhysicsWorld* world_ = nullptr;
    int32_t proxy_ = -1;
};

}  // namespace hr
