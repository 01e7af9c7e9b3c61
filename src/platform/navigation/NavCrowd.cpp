/*
 * Wraps a Detour crowd that moves agents over the mesh of a NavMeshTiles, which must outlive it.
 * The constructor sets up the crowd, and add() hands out the index that the other calls take. A
 * target is snapped to the mesh and requested, update() then searches for the path and moves the
 * agent, and the getters read the state which that step left behind. Only add() checks that the
 * crowd is ready, so the other calls need an index it returned.
 */
#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>

#include "platform/navigation/NavMeshTiles.h"

namespace hr {

namespace {

constexpr int kMaxStraightPath = 256;

Vec3 toVec(const float* v) { return {v[0], v[1], v[2]}; }

// Turns our settings into Detour's. A stopped agent stays in the crowd with a top speed of 0, so
// others still keep clear of it. The ranges scale with size: a radius of 0.5 looks 6 m around for
// neighbours and 15 m ahead to shorten its path.
dtCrowdAgentParams crowdParams(const NavAgentParams& p) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = p.stopped ? 0 : p.speed;
    c.collisionQueryRange = p.radius * 12;
    c.pathOptimizationRange = p.radius * 30;
    c.separationWeight = 2;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance samples velocities up to the top speed; with none there is nothing to sample.
    if (c.maxSpeed > 0) c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = 0;
    return c;
}

}  // namespace

NavCrowd::NavCrowd(NavMeshTiles& tiles, int maxAgents) : tiles_(tiles), crowd_(dtAllocCrowd()) {
    // The crowd sizes its neighbour grid by the largest agent radius, so the floor of 0.25 keeps a
    // mesh built for radius 0 from giving cells of no size.
    ready_ = crowd_ && crowd_->init(maxAgents, std::max(tiles.agentRadius(), 0.25f), &tiles.mesh());
    if (!ready_) return;
    // Agents use filter 0, so it must accept the same polygons as the mesh's own queries, or add()
    // and the crowd could disagree about what is walkable.
    crowd_->getEditableFilter(0)->setIncludeFlags(tiles.filter().getIncludeFlags());
    // Adaptive sampling of medium quality: enough to pass each other on a field.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    // Slot 0 is the one crowdParams() selects with obstacleAvoidanceType.
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::add(Vec3 position, const NavAgentParams& params, float reach) {
    if (!ready_) return -1;
    // Half the width of the search box: a radius of 0.8 with no reach searches 1.6 m to each side.
    const float side = std::max({1.0f, params.radius * 2, reach});
    const std::optional<Vec3> onMesh = tiles_.nearest(position, {side, std::max(2.0f, params.height), side});
    const Vec3 start = onMesh.value_or(position);
    const float pos[3] = {start.x, start.y, start.z};
    const dtCrowdAgentParams p = crowdParams(params);
    return crowd_->addAgent(pos, &p);
}

void NavCrowd::remove(int index) { crowd_->removeAgent(index); }

void NavCrowd::setParams(int index, const NavAgentParams& params) {
    const dtCrowdAgentParams p = crowdParams(params);
    crowd_->updateAgentParameters(index, &p);
}

std::optional<Vec3> NavCrowd::requestTarget(int index, Vec3 target, Vec3 reach) {
    const float center[3] = {target.x, target.y, target.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    dtPolyRef ref = 0;
    float snapped[3];
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    // A search that finds no polygon still counts as a success and leaves ref at 0, so both are
    // tested.
    if (dtStatusFailed(query->findNearestPoly(center, extents, crowd_->getFilter(0), &ref, snapped)) || !ref)
        return std::nullopt;
    if (!crowd_->requestMoveTarget(index, ref, snapped)) return std::nullopt;
    return toVec(snapped);
}

void NavCrowd::resetTarget(int index) { crowd_->resetMoveTarget(index); }

void NavCrowd::update(float dt) { crowd_->update(dt, nullptr); }

bool NavCrowd::onMesh(int index) const {
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

Vec3 NavCrowd::position(int index) const { return toVec(crowd_->getAgent(index)->npos); }

Vec3 NavCrowd::velocity(int index) const { return toVec(crowd_->getAgent(index)->vel); }

bool NavCrowd::pending(int index) const {
    const unsigned char s = crowd_->getAgent(index)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::following(int index) const { return crowd_->getAgent(index)->targetState == DT_CROWDAGENT_TARGET_VALID; }

std::optional<float> NavCrowd::finalStretch(int index) const {
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    // With no corners the agent has nothing left to turn at, so the straight distance to the
    // path's end is used. Distances here ignore height.
    if (ag->ncorners == 0) return dtVdist2D(ag->npos, ag->corridor.getTarget());
    // The crowd looks only a few corners ahead. Unless the last of them is flagged as the end, the
    // path goes on beyond and its length is unknown here.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
    float length = 0;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        length += dtVdist2D(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    return length;
}

Vec3 NavCrowd::pathEnd(int index) const { return toVec(crowd_->getAgent(index)->corridor.getTarget()); }

float NavCrowd::pathLength(int index) const {
    if (std::optional<float> near = finalStretch(index)) return *near;
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    float points[kMaxStraightPath * 3];
    int count = 0;
    // The first point is the agent's own position and adds nothing. Corners at 3 m and then 4 m
    // further give 7.
    tiles_.query().findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                    ag->corridor.getPathCount(), points, nullptr, nullptr, &count, kMaxStraightPath);
    float length = 0;
    const float* from = ag->npos;
    for (int i = 0; i < count; ++i) {
        length += dtVdist2D(from, &points[i * 3]);
        from = &points[i * 3];
    }
    // A full buffer may have cut the path short, so the rest is counted as a straight line to the
    // target.
    if (count == kMaxStraightPath) length += dtVdist2D(from, ag->corridor.getTarget());
    return length;
}

}  // namespace hr
