// A solid box standing on the ground (a barn, a fence): the mesh leaves it out, widened by the
// agents' radius. Blockers are part of the built mesh; for holes switched at run time use
// NavObstacle.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

class NavWorld;

class NavBlocker : public Component {
public:
    static constexpr std::string_view kTypeName = "NavBlocker";
    static void describe(Fields<NavBlocker>& f);

    Vec3 center{};
    Vec3 size{1, 1, 1};

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    NavWorld* world_ = nullptr;
};

}  // namespace hr
