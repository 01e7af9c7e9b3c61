// A walkable box area: the top face of the box, in the object's local space, is ground that
// agents walk on. An object may carry several.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

class NavWorld;

class NavGround : public Component {
public:
    static constexpr std::string_view kTypeName = "NavGround";
    static void describe(Fields<NavGround>& f);

    Vec3 center{};
    Vec3 size{10, 0, 10};

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    NavWorld* world_ = nullptr;
};

}  // namespace hr
