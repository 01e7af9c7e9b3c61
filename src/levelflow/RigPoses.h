// Where the intro and the shop put the camera, measured from the vehicle's place in the level,
// so that each level's own start gets the same pictures. From a start at (3, 0, -14) they are
// the poses (3, 15, -15), (3, 5.7, -22) and (3, 5.7, -23). The start of play's framing is the
// rig's own (StartFraming.h).
#pragma once

#include "platform/core/Math.h"

namespace hr::rig {

inline constexpr Vec3 kIntroHigh{0, 15, -1};  // looking down on the vehicle as it rolls in
inline constexpr Vec3 kDriving{0, 5.7f, -8};  // the shop's once closed, before the rig holds it
inline constexpr Vec3 kShop{0, 5.7f, -9};     // a step back, for the vehicle turned side-on
inline constexpr float kRollIn = 10;          // how far the vehicle rolls in, along its heading

}  // namespace hr::rig
