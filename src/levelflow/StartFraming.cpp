/*
 * Works out where the camera must stand to show the vehicle, the active zones and the signs at the
 * start of play. One function gathers the points to be shown, each with a lowest screen height
 * and, for signs, a half-width. The other keeps the given turn and field of view and searches
 * backwards for the first eye position that holds them all.
 */
#include "levelflow/StartFraming.h"

#include <algorithm>
#include <cmath>

#include "levelflow/GameState.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

// Each part of the rig, where it will be once the vehicle stands at `vehicleAt`, and its top.
void addRig(const SceneObject& part, Vec3 shift, std::vector<FramedPoint>& points) {
    // An inactive part ends the walk here, so its children are left out too.
    if (!part.activeInHierarchy()) return;
    const Vec3 at = part.position() + shift;
    points.push_back({at, kFramedRigLowest});
    points.push_back({at + Vec3{0, 1, 0}, kFramedRigLowest});
    for (const SceneObject* child : part.children()) addRig(*child, shift, points);
}

}  // namespace

std::vector<FramedPoint> startFramePoints(const Scene& scene, const SceneObject* vehicle, Vec3 vehicleAt) {
    // The rig is read part by part.
    if (auto* animation = scene.findSystem<AnimationSystem>()) animation->poseHeldBack();
    std::vector<FramedPoint> points{{vehicleAt, kFramedRigLowest}, {vehicleAt + Vec3{0, 2, 0}, kFramedRigLowest}};
    // The vehicle may still be rolling in, so every part is shifted by what remains: at z -19 with
    // -14 as its goal, each moves 5 forward.
    if (vehicle) addRig(*vehicle, vehicleAt - vehicle->position(), points);
    std::vector<SceneObject*> zones;
    for (std::string_view tag : {tags::BarnBuy, tags::CollectGoldCoins, tags::House, tags::NewLevel})
        scene.findAllWithTag(tag, zones);
    for (const SceneObject* z : zones)
        if (z->activeInHierarchy()) points.push_back({z->position(), kFramedZoneLowest});
    auto addSign = [&](Vec3 anchor, float size, size_t letters) {
        const float half = 0.5f * kSignLetterWidth * size * static_cast<float>(letters);
        points.push_back({anchor - Vec3{0, size * 0.5f, 0}, kFramedZoneLowest, half});
        points.push_back({anchor + Vec3{0, size, 0}, kFramedZoneLowest, half});
    };
    if (const RenderWorld* world = scene.findSystem<RenderWorld>())
        for (const WorldText* t : world->texts())
            if (t->isActiveAndEnabled() && !t->text.empty())
                addSign(t->sceneObject().transformPoint(t->offset), t->size, t->text.size());
    return points;
}

std::optional<Vec3> framingPosition(Vec3 from, Quat rotation, float fovDegrees, float aspect,
                                    const std::vector<FramedPoint>& points) {
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, ahead = rotation * Vec3{0, 0, 1};
    // Half the visible height and width at depth 1; both grow in proportion to depth.
    const float ty = std::tan(fovDegrees * kDegToRad * 0.5f), tx = ty * aspect;
    const float across = 0.95f;  // of the half-width
    // Tries the play pose first, then steps back a quarter unit at a time, so the first fit is
    // also the nearest.
    for (float back = 0; back <= 80; back += 0.25f) {
        const Vec3 eye = from - ahead * back;
        // Moving the eye across its view keeps every depth: each point bounds the move.
        float rLow = -1e9f, rHigh = 1e9f, uLow = -1e9f, uHigh = 1e9f;
        bool inFront = true;
        for (const FramedPoint& p : points) {
            Vec3 d = p.at - eye;
            float z = dot(d, ahead), x = dot(d, right), y = dot(d, up);
            // A point behind the eye or too close to it rules out this distance, as the bounds
            // below need a positive depth.
            if (z < 2) {
                inFront = false;
                break;
            }
            // Moving the eye right by r lowers a point's x by r, so each edge gives a limit on r.
            // With z 10 and tx 0.5 the edge is at 4.75: a point at x 6 needs r from 1.25 to 10.75,
            // and 1.25 is taken. Another at x -6 allows at most -1.25, the limits cross, and the
            // search steps further back.
            rLow = std::max(rLow, x + p.halfWidth - across * z * tx);
            rHigh = std::min(rHigh, x - p.halfWidth + across * z * tx);
            uLow = std::max(uLow, y - kFramedHighest * z * ty);
            uHigh = std::min(uHigh, y - p.lowest * z * ty);
        }
        // The least move across that holds them all: none when the play pose already does.
        if (inFront && rLow <= rHigh && uLow <= uHigh)
            return eye + right * std::clamp(0.0f, rLow, rHigh) + up * std::clamp(0.0f, uLow, uHigh);
    }
    // No distance up to 80 fits; the caller chooses the fallback.
    return std::nullopt;
}

}  // namespace hr
