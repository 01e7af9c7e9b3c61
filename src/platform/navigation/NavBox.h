// A box that shapes the navigation mesh, in the object's local space. Its role says how:
// ground is walkable on the box's top face (an object may carry several); a blocker is a solid
// box standing on the ground (a barn, a fence) that the mesh leaves out, widened by the agents'
// radius. Both are part of the built mesh; for holes switched at run time use NavObstacle.
// Scene files name the role by type: NavGround and NavBlocker.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

class NavWorld;

class NavBox : public Component {
public:
    enum class Role { Ground, Blocker };

    const Role role;
    Vec3 center{};
    Vec3 size;

    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

protected:
    NavBox(Role r, Vec3 defaultSize) : role(r), size(defaultSize) {}

    template <class T>
    static void describeBox(Fields<T>& f) {
        f.add("center", static_cast<Vec3 T::*>(&NavBox::center)).add("size", static_cast<Vec3 T::*>(&NavBox::size));
    }

private:
    NavWorld* world_ = nullptr;
};

class NavGround final : public NavBox {
public:
    static constexpr std::string_view kTypeName = "NavGround";
    static void describe(Fields<NavGround>& f) { describeBox(f); }
    NavGround() : NavBox(Role::Ground, {10, 0, 10}) {}
};

class NavBlocker final : public NavBox {
public:
    static constexpr std::string_view kTypeName = "NavBlocker";
    static void describe(Fields<NavBlocker>& f) { describeBox(f); }
    NavBlocker() : NavBox(Role::Blocker, {1, 1, 1}) {}
};

}  // namespace hr
