// A box or upright cylinder that, while carving, cuts a hole in the navigation mesh which
// agents walk around (a grass patch on fire). The hole is widened by the agents' radius so that
// their bodies, not only their centres, keep out. A change is carved by the end of the frame in
// which it was asked for, or of the next one when asked after the navigation's frame work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

class NavWorld;

class NavObstacle : public Component {
public:
    static constexpr std::string_view kTypeName = "NavObstacle";
    static void describe(Fields<NavObstacle>& f);

    std::string shape = "box";  // "box" or "cylinder"
    Vec3 center{};              // local to the object; the middle of the shape
    Vec3 size{1, 1, 1};         // box
    float radius = 0.5f;        // cylinder
    float height = 1.0f;        // cylinder

    bool carving() const { return carving_; }
    void setCarving(bool on);
    // The hole is in the mesh now.
    bool carved() const { return carvedRef_ != 0; }

    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    friend class NavWorld;

    struct Placed {
        std::string shape;
        Vec3 center, size;
        float radius = 0, height = 0;
        uint64_t stamp = 0;
    };

    NavWorld* world_ = nullptr;
    bool carving_ = false;
    uint32_t carvedRef_ = 0;
    uint64_t order_ = 0;  // when it joined the world: the carved list keeps this order
    Placed placed_;
    bool reported_ = false;
};

}  // namespace hr
