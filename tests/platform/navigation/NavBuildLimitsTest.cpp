// The builder is given what the loader let through, and parents' scales multiply it: any finite
// size or radius is refused with a message, never counted into an int that overflows.
#include <gtest/gtest.h>

#include <limits>

#include "NavBoxCorners.h"
#include "platform/navigation/NavMeshTiles.h"

namespace hr {
namespace {

using test::box;

NavGeometry ground(float half) {
    NavGeometry g;
    g.ground.push_back(box({-half, -1, -half}, {half, 0, half}));
    return g;
}

TEST(NavBuildLimits, SizesAndRadiiPastTheTilesAreRefusedWithAMessage) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        float half;
        float radius;
        const char* fragment;  // null: builds
    };
    const Case cases[] = {
        {"field", 15, 0.5f, nullptr},
        {"largest radius", 60, 20, nullptr},
        {"radius past a tile", 15, 22, "too large for an agent radius"},
        {"radius 1e10", 15, 1e10f, "too large for an agent radius"},
        {"radius past a float's ints", 15, kFloatMax, "too large for an agent radius"},
        {"ground of 1e5 m", 5e4f, 0.5f, "the ground is too large"},
        {"ground of 2147483647 m", 1073741823.5f, 0.5f, "the ground is too large"},
        {"ground to the float's end", kFloatMax / 2, 0.5f, "the ground is too large"},
        {"ground across every float", kFloatMax, 0.5f, "the ground is too large"},
        {"ground of infinite size", std::numeric_limits<float>::infinity(), 0.5f, "reaches past what a float holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto built = NavMeshTiles::build(NavSettings{}, c.radius, ground(c.half), error);
        if (!c.fragment) {
            EXPECT_TRUE(built) << error;
            continue;
        }
        EXPECT_FALSE(built);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hr
