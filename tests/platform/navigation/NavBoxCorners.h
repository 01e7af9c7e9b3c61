// The corners of an axis-aligned box, as the mesh builder takes its ground and blockers.
#pragma once

#include "platform/navigation/NavMeshTiles.h"

namespace hr::test {

inline NavBoxCorners box(Vec3 lo, Vec3 hi) {
    NavBoxCorners c;
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return c;
}

}  // namespace hr::test
