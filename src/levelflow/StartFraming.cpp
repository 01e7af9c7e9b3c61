#include "levelflow/StartFraming.h"

#include <algorithm>
#include <cmath>

#include "levelflow/GameState.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"

namespace hr {

std::vector<FramedPoint> startFramePoints(const Scene& scene, Vec3 vehicleAt) {
    std::vector<FramedPoint> points{{vehicleAt}, {vehicleAt + Vec3{0, 2, 0}}};
    std::vector<SceneObject*> zones;
    for (std::string_view tag : {tags::BarnBuy, tags::CollectGoldCoins, tags::House, tags::NewLevel})
        scene.findAllWithTag(tag, zones);
    for (const SceneObject* z : zones)
        if (z->activeInHierarchy()) points.push_back({z->position(), kFramedZoneLowest});
    if (const RenderWorld* world = scene.findSystem<RenderWorld>())
        for (const WorldText* t : world->texts()) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            Vec3 anchor = t->sceneObject().transformPoint(t->offset);
            points.push_back({anchor - Vec3{0, t->size * 0.5f, 0}, kFramedZoneLowest});
            points.push_back({anchor + Vec3{0, t->size, 0}, kFramedZoneLowest});
        }
    return points;
}

std::optional<Vec3> framingPosition(Vec3 from, Quat rotation, float fovDegrees, float aspect,
                                    const std::vector<FramedPoint>& points) {
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, ahead = rotation * Vec3{0, 0, 1};
    const float ty = std::tan(fovDegrees * kDegToRad * 0.5f), tx = ty * aspect;
    const float across = 0.95f;  // of the half-width
    for (float back = 0; back <= 80; back += 0.25f) {
        const Vec3 eye = from - ahead * back;
        // Moving the eye across its view keeps every depth: each point bounds the move.
        float rLow = -1e9f, rHigh = 1e9f, uLow = -1e9f, uHigh = 1e9f;
        bool inFront = true;
        for (const FramedPoint& p : points) {
            Vec3 d = p.at - eye;
            float z = dot(d, ahead), x = dot(d, right), y = dot(d, up);
            if (z < 2) {
                inFront = false;
                break;
            }
            rLow = std::max(rLow, x - across * z * tx);
            rHigh = std::min(rHigh, x + across * z * tx);
            uLow = std::max(uLow, y - kFramedHighest * z * ty);
            uHigh = std::min(uHigh, y - p.lowest * z * ty);
        }
        // The least move across that holds them all: none when the play pose already does.
        if (inFront && rLow <= rHigh && uLow <= uHigh)
            return eye + right * std::clamp(0.0f, rLow, rHigh) + up * std::clamp(0.0f, uLow, uHigh);
    }
    return std::nullopt;
}

}  // namespace hr
