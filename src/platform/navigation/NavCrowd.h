// The crowd that steers the agents over a NavMeshTiles mesh, addressed by crowd index.
// Engine-internal; Detour stays behind this header.
#pragma once

#include <optional>

#include "platform/core/Math.h"

class dtCrowd;

namespace hr {

class NavMeshTiles;

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    bool stopped = false;
};

class NavCrowd {
public:
    NavCrowd(NavMeshTiles& tiles, int maxAgents);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool ready() const { return ready_; }
    // The crowd index, or -1 when the crowd is full. The agent starts at the mesh point nearest
    // to `position` within `reach` sideways (at least a metre, or its diameter); one placed off
    // the mesh stays where it is until it is placed again.
    int add(Vec3 position, const NavAgentParams& params, float reach = 0);
    void remove(int index);
    void setParams(int index, const NavAgentParams& params);

    // Snaps the target to the mesh within `reach` and heads there; the snapped point, or
    // nothing when the target is off the mesh.
    std::optional<Vec3> requestTarget(int index, Vec3 target, Vec3 reach);
    void resetTarget(int index);
    void update(float dt);

    bool onMesh(int index) const;
    Vec3 position(int index) const;
    Vec3 velocity(int index) const;
    bool pending(int index) const;
    bool following(int index) const;
    // Distance left along the path when the path's last corner is in sight, else nothing.
    std::optional<float> finalStretch(int index) const;
    // Distance left along the whole path.
    float pathLength(int index) const;
    // Where the path ends: the target, or the nearest point to it that can be reached.
    Vec3 pathEnd(int index) const;

private:
    NavMeshTiles& tiles_;
    dtCrowd* crowd_ = nullptr;
    bool ready_ = false;
};

}  // namespace hr
