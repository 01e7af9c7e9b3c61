// Fingers need room: every button should be at least 96 x 96 reference pixels (48 dp on a
// phone 360 dp wide).
#pragma once

#include "platform/widgets/Layout.h"

namespace hr {

class Log;
class Scene;

constexpr float kMinTouchTarget = 96;

// Logs one warning per button (active or not) whose layout rectangle is smaller than the
// minimum; returns how many. Scale is left out: panels pop in from scale 0.
int warnSmallTouchTargets(const Scene& scene, Log& log);

}  // namespace hr
