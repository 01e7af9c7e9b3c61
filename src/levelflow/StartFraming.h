// Where the camera stands at the start of play, wherever a level puts its yard: the play pose
// (the scene's) pulled back along its view and shifted across it, just far enough that the
// rig, every zone and every sign are in the picture, the zones and signs between the HUD's
// band and the menu's buttons, the rig above the thumb's zone.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace hr {

class Scene;
class SceneObject;

// A point to frame and the lowest screen height it may take, in normalised device y (-1 the
// bottom edge, 1 the top), with `halfWidth` metres across the view on each side of it (a sign).
struct FramedPoint {
    Vec3 at;
    float lowest = -0.95f;
    float halfWidth = 0;
};

// The highest screen height a framed point may take: under the HUD's band with room for a sign.
inline constexpr float kFramedHighest = 0.7f;
// Zones and signs stay above the menu's buttons.
inline constexpr float kFramedZoneLowest = -0.27f;
// The whole rig stays above the thumb's zone, the bottom quarter of the screen.
inline constexpr float kFramedRigLowest = -0.5f;
// A sign's word is about this wide per letter, in lines of its height.
inline constexpr float kSignLetterWidth = 0.62f;

// The rig (`vehicle` and its harvester and trailers, as if it stood at `vehicleAt`), the zones
// (by their tags) and the signs (every live world text, up to its top, its word's width
// across) of the scene.
std::vector<FramedPoint> startFramePoints(const Scene& scene, const SceneObject* vehicle, Vec3 vehicleAt);

// The camera position, seen through `rotation` and a vertical field of view of `fovDegrees`
// with the picture's width over height `aspect`, nearest to `from` along the view that holds
// every point, moved across the view as little as that allows; `from` itself when it holds them
// already, none when even 80 m back is too near.
std::optional<Vec3> framingPosition(Vec3 from, Quat rotation, float fovDegrees, float aspect,
                                    const std::vector<FramedPoint>& points);

}  // namespace hr
