// The tiled navigation mesh: box geometry rasterised with Recast into a tile cache whose tiles
// obstacles carve at run time. Engine-internal; Detour stays behind this header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace hr {

// Corners of a box in world space; bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
using NavBoxCorners = std::array<Vec3, 8>;

struct NavGeometry {
    std::vector<NavBoxCorners> ground;    // their top faces are walked on
    std::vector<NavBoxCorners> blockers;  // solid
};

struct NavObstacleShape {
    bool cylinder = false;
    Vec3 center;       // the middle of the shape
    Vec3 halfExtents;  // box
    float yaw = 0;     // box, radians about +y
    float radius = 0;  // cylinder
    float height = 0;  // cylinder
};

class NavMeshTiles {
public:
    // Null, with `error` saying why, when the geometry gives no mesh.
    static std::unique_ptr<NavMeshTiles> build(const NavSettings& settings, float agentRadius,
                                               const NavGeometry& geometry, std::string& error);
    // Everything the tile layers are made from, byte for byte: their key in NavLayerStore.
    static std::string layerKey(const NavSettings& settings, float agentRadius, const NavGeometry& geometry);
    ~NavMeshTiles();
    NavMeshTiles(const NavMeshTiles&) = delete;
    NavMeshTiles& operator=(const NavMeshTiles&) = delete;

    dtNavMesh& mesh() { return *mesh_; }
    const dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    float agentRadius() const { return agentRadius_; }
    float tileWidth() const { return tileWidth_; }
    int tileCount() const;
    int polygonCount() const;

    // The mesh point nearest to `p` inside the box of half extents `reach` around it.
    std::optional<Vec3> nearest(Vec3 p, Vec3 reach) const;

    // Obstacles are widened by the agent radius. Changes wait for flush(), which rebuilds the
    // tiles they touch. addObstacle returns 0 when the cache holds no more obstacles,
    // kOverNoTile for one that touches no tile (it carves nothing), and sets `clipped` when the
    // obstacle spans more tiles than the cache carves for one obstacle.
    static constexpr uint32_t kOverNoTile = 0xffffffffu;
    uint32_t addObstacle(const NavObstacleShape& shape, bool& clipped);
    void removeObstacle(uint32_t ref);
    bool flush();

private:
    struct Parts;
    NavMeshTiles();
    void queue(int tiles);
    // The tiles the box touches, after making room for their rebuild.
    int queueArea(const float* bmin, const float* bmax);
    void rebuildRound();
    int touchedTiles(const float* bmin, const float* bmax) const;

    std::unique_ptr<Parts> parts_;
    dtTileCache* cache_ = nullptr;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    float agentRadius_ = 0;
    float tileWidth_ = 0;
    float maxClimb_ = 0;
    int queuedRequests_ = 0;
    int queuedTiles_ = 0;
    bool rebuildFailed_ = false;
};

}  // namespace hr
