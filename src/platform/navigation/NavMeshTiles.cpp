/*
 * Turns box corners into a tiled navigation mesh and recuts its tiles as obstacles come and go.
 * build checks the sizes, sets up the tile cache, the mesh and the query, and fills the cache with
 * layers, taken from NavLayerStore or rasterised tile by tile from a triangle soup; the cache then
 * makes the mesh tiles. Later changes only enter the cache as requests, which queue counts and
 * rebuildRound carries out, at the latest when flush is called. The cache keeps raw pointers to
 * the helpers in Parts, so those must outlive it.
 */
#include "platform/navigation/NavMeshTiles.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/navigation/NavLayerStore.h"
#include "platform/navigation/NavTileCacheParts.h"

namespace hr {

namespace {

// Part of layerKey and of the tile limit in build: with 4 layers, 16384 slots hold 4096 tiles;
// with 8 they would hold 2048.
constexpr int kLayersPerTile = 4;  // a flat field has one; stacked ground could have more
constexpr int kQueryNodes = 2048;
// The tile cache takes this many obstacle requests and touched tiles per update round.
constexpr int kMaxRequests = 64;
constexpr int kMaxUpdateTiles = 64;
// Has to match the length of the touched-tile list in Detour's obstacle, since queue and the
// clipped flag both rest on it.
constexpr int kMaxTouchedTiles = 8;
// With cells of 0.2 m a simplified outline may stray 0.26 m from the cells it follows.
constexpr float kContourMaxError = 1.3f;  // cells

// Recast's heightfields and layer sets, freed on every exit path.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
// The overloads let one deleter serve all three types: the pointer's type picks the Recast
// function that frees it.
template <class T>
using RecastPtr = std::unique_ptr<T, HeightfieldDeleter>;

// All boxes as one triangle soup: ground top faces first, then blockers. Recast merges
// touching spans and keeps the area of the later one, so blockers must come last to stay solid.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    // One per triangle, in the order of tris; RC_NULL_AREA makes a surface solid but not walkable.
    std::vector<unsigned char> areas;
    std::vector<float> bounds;  // minx, minz, maxx, maxz per triangle

    // Returns the index of the new vertex: after the third one there are nine floats, and 9 / 3 -
    // 1 is 2.
    int addVertex(Vec3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    void addTriangle(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// Slopes are marked while the soup holds ground only, so the flat top of a blocker never becomes
// walkable.
Soup makeSoup(const NavGeometry& g, float maxSlope) {
    Soup s;
    for (const NavBoxCorners& box : g.ground) {
        // Top face: corners with bit 1 set, wound so that its normal points up.
        int c00 = s.addVertex(box[2]), c10 = s.addVertex(box[3]), c01 = s.addVertex(box[6]), c11 = s.addVertex(box[7]);
        // In a unit box the edges from c00 are (0,0,1) and (1,0,1), whose cross product is
        // (0,1,0). Wound the other way the normal would point down and the face would not count as
        // walkable.
        s.addTriangle(c00, c01, c11);
        s.addTriangle(c00, c11, c10);
    }
    // rcMarkWalkableTriangles writes only to faces within the slope limit, so a steeper one keeps
    // this starting value.
    s.areas.assign(s.tris.size() / 3, RC_NULL_AREA);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, maxSlope, s.verts.data(), static_cast<int>(s.verts.size() / 3), s.tris.data(),
                            s.triangleCount(), s.areas.data());
    // Two triangles a face, in the order -z, +z, bottom, top, -x, +x. Their winding has no effect,
    // because the area is set by hand and not from the normal.
    static constexpr int kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                          {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const NavBoxCorners& box : g.blockers) {
        int first = s.addVertex(box[0]);
        for (int i = 1; i < 8; ++i) s.addVertex(box[i]);
        for (const auto& f : kFaces) {
            s.addTriangle(first + f[0], first + f[1], first + f[2]);
            s.areas.push_back(RC_NULL_AREA);
        }
    }
    // These bounds let buildTileLayers pass over far triangles cheaply. Height is left out since
    // tiles divide the ground only along x and z.
    for (int t = 0; t < s.triangleCount(); ++t) {
        float minx = std::numeric_limits<float>::max(), minz = minx, maxx = -minx, maxz = -minx;
        for (int k = 0; k < 3; ++k) {
            const float* v = &s.verts[static_cast<size_t>(s.tris[static_cast<size_t>(t * 3 + k)]) * 3];
            minx = std::min(minx, v[0]);
            maxx = std::max(maxx, v[0]);
            minz = std::min(minz, v[2]);
            maxz = std::max(maxz, v[2]);
        }
        s.bounds.insert(s.bounds.end(), {minx, minz, maxx, maxz});
    }
    return s;
}

// The bounds are in metres; walkableHeight and walkableClimb count cells of cellHeight,
// walkableRadius and border cells of cellSize.
struct Grid {
    float bmin[3], bmax[3];
    int tilesX = 0, tilesZ = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0, border = 0;
};

// Adds a copy of a layer to the cache, which frees it.
bool addLayer(dtTileCache& cache, const NavLayer& layer, std::string& error) {
    // Detour releases the buffer with dtFree, so it must come from dtAlloc. The cache owns it only
    // once addTile has succeeded; on failure it is still ours to free.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for a tile layer";
        return false;
    }
    std::copy(layer.begin(), layer.end(), data);
    if (dtStatusFailed(cache.addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        dtFree(data);
        error = "the tile cache is full";
        return false;
    }
    return true;
}

// Rasterises the triangles around one tile and adds its layers to the cache and to `made`.
bool buildTileLayers(const NavSettings& s, const Grid& grid, const Soup& soup, int tx, int tz, dtTileCache& cache,
                     dtTileCacheCompressor& comp, std::vector<NavLayer>& made, std::string& error) {
    rcContext ctx(false);
    const float tileWorld = static_cast<float>(s.tileCells) * s.cellSize;
    const float borderWorld = static_cast<float>(grid.border) * s.cellSize;
    // The tile is widened by the border on all four sides. With 32 cells of 0.2 m and a border of
    // 6, tile 1 of a ground starting at x = 0 spans 6.4 to 12.8 m and is rasterised from 5.2 to 14
    // m, 44 cells across.
    float bmin[3] = {grid.bmin[0] + static_cast<float>(tx) * tileWorld - borderWorld, grid.bmin[1],
                     grid.bmin[2] + static_cast<float>(tz) * tileWorld - borderWorld};
    float bmax[3] = {grid.bmin[0] + static_cast<float>(tx + 1) * tileWorld + borderWorld, grid.bmax[1],
                     grid.bmin[2] + static_cast<float>(tz + 1) * tileWorld + borderWorld};
    const int side = s.tileCells + grid.border * 2;

    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, side, side, bmin, bmax, s.cellSize, s.cellHeight)) {
        error = "out of memory for a heightfield";
        return false;
    }
    for (int t = 0; t < soup.triangleCount(); ++t) {
        const float* b = &soup.bounds[static_cast<size_t>(t) * 4];
        // Bounds are stored as minx, minz, maxx, maxz. A triangle that just touches the widened
        // tile is kept.
        if (b[0] > bmax[0] || b[2] < bmin[0] || b[1] > bmax[2] || b[3] < bmin[2]) continue;
        const int* tri = &soup.tris[static_cast<size_t>(t) * 3];
        if (!rcRasterizeTriangle(&ctx, &soup.verts[static_cast<size_t>(tri[0]) * 3],
                                 &soup.verts[static_cast<size_t>(tri[1]) * 3],
                                 &soup.verts[static_cast<size_t>(tri[2]) * 3], soup.areas[static_cast<size_t>(t)], *hf,
                                 grid.walkableClimb)) {
            error = "could not rasterise the ground";
            return false;
        }
    }
    // These filters clear the area of spans beside a drop higher than the climb and of spans
    // without headroom. They must run before the compact heightfield is built, because that keeps
    // only spans which are still walkable.
    rcFilterLedgeSpans(&ctx, grid.walkableHeight, grid.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, grid.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, grid.walkableHeight, grid.walkableClimb, *hf, *chf)) {
        error = "out of memory for a compact heightfield";
        return false;
    }
    // The compact form holds what the later stages read, so the spans can go before more memory is
    // asked for.
    hf.reset();
    // Pulls the walkable area back from its edges by the agent radius. A blocker just outside the
    // tile must push it back too, which is what the rasterised border is for.
    if (grid.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, grid.walkableRadius, *chf)) {
        error = "could not keep the agent radius clear";
        return false;
    }
    RecastPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    // Splits floors that lie above each other, so that each layer has one height per cell, and
    // cuts the border off again. A tile with nothing walkable gives no layers, which is not an
    // error.
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, grid.border, grid.walkableHeight, *layers)) {
        error = "could not split a tile into layers";
        return false;
    }
    // Layers beyond kLayersPerTile are left out, since the cache and the mesh are given slots for
    // that many per tile.
    for (int i = 0; i < std::min(layers->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second tile axis y; here it runs along world z, and miny and maxy below
        // follow the same rule.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // Fits a byte because build refuses a tile whose cells and borders together pass 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
            error = "could not store a tile layer";
            return false;
        }
        // The bytes are held twice: this copy is for NavLayerStore, while addLayer gives the cache
        // one of its own to free.
        made.emplace_back(data, data + size);
        dtFree(data);
        if (!addLayer(cache, made.back(), error)) return false;
    }
    return true;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct NavMeshTiles::Parts {
    std::unique_ptr<dtTileCacheAlloc> alloc = makeTileScratchAllocator();
    std::unique_ptr<dtTileCacheCompressor> comp = makeTilePassThroughCompressor();
    std::unique_ptr<dtTileCacheMeshProcess> process = makeTileMeshProcess();
};

// The filter accepts only polygons flagged kNavPolyWalk, the flag the mesh process has to set for
// queries to find anything.
NavMeshTiles::NavMeshTiles() : parts_(std::make_unique<Parts>()), filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kNavPolyWalk);
}

// The query goes before the mesh it reads, and parts_ is destroyed after this body, so the cache
// never outlives its helpers. The free functions accept null, which covers an object that build
// gave up halfway.
NavMeshTiles::~NavMeshTiles() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    dtFreeTileCache(cache_);
}

// Any setting that alters rasterising must be added here, or layers made with another value would
// be reused. The list sizes matter as well: one ground box and one blocker have the same corner
// bytes as two ground boxes, and only the counts tell them apart. maxAgents and maxObstacles do
// not shape layers and are left out.
std::string NavMeshTiles::layerKey(const NavSettings& s, float agentRadius, const NavGeometry& g) {
    std::string key;
    auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    const float numbers[] = {s.cellSize, s.cellHeight, s.agentHeight, s.maxClimb, s.maxSlope, agentRadius};
    const int32_t counts[] = {s.tileCells, kLayersPerTile, static_cast<int32_t>(g.ground.size()),
                              static_cast<int32_t>(g.blockers.size())};
    add(numbers, sizeof numbers);
    add(counts, sizeof counts);
    for (const auto* list : {&g.ground, &g.blockers})
        for (const NavBoxCorners& box : *list) add(box.data(), sizeof box);
    return key;
}

// Works with the agentRadius argument, not s.agentRadius, where 0 means that the radius is taken
// from the agents. cellSize, cellHeight and tileCells are divisors here and must be above zero.
std::unique_ptr<NavMeshTiles> NavMeshTiles::build(const NavSettings& s, float agentRadius, const NavGeometry& g,
                                                  std::string& error) {
    if (g.ground.empty()) {
        error = "there is no NavGround to walk on";
        return nullptr;
    }
    Grid grid;
    dtVset(grid.bmin, std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::max());
    dtVset(grid.bmax, -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
           -std::numeric_limits<float>::max());
    // Ground stretches the grid in all directions, blockers only in height: a wall 50 m beyond the
    // ground adds no tiles, but a tall one raises the top.
    auto grow = [&](const NavBoxCorners& box, bool sideways) {
        for (const Vec3& c : box) {
            float v[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; ++k) {
                if (k != 1 && !sideways) continue;
                grid.bmin[k] = std::min(grid.bmin[k], v[k]);
                grid.bmax[k] = std::max(grid.bmax[k], v[k]);
            }
        }
    };
    for (const NavBoxCorners& box : g.ground) grow(box, true);
    for (const NavBoxCorners& box : g.blockers) grow(box, false);
    grid.bmax[1] += s.agentHeight;  // headroom above the highest ground
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(grid.bmin[k]) || !std::isfinite(grid.bmax[k])) {
            error = "the geometry reaches past what a float holds";
            return nullptr;
        }
    // Recast keeps span heights in 13 bits, up to 8191 cells, and this limit stays below that.
    // With cells of 0.1 m it is 800 m, agent height included.
    if (grid.bmax[1] - grid.bmin[1] > 8000 * s.cellHeight) {
        error = "the geometry is taller than " + std::to_string(8000 * s.cellHeight) + " m";
        return nullptr;
    }
    // Counted in doubles first: the sizes a scene can give overflow an int as cell or tile
    // counts long before they overflow a float.
    const double radiusCells = std::ceil(agentRadius / s.cellSize);  // in floats, as Recast counts it
    // Written as a negated comparison so that NaN is refused along with negative values. With 32
    // cells a radius of 108 cells passes, 32 + 111 * 2 being 254, and 109 gives 256 and fails.
    if (!(radiusCells >= 0) || s.tileCells + (radiusCells + 3) * 2 > 255) {
        error = "tiles of " + std::to_string(s.tileCells) + " cells are too large for an agent radius of " +
                std::to_string(agentRadius) + " m";
        return nullptr;
    }
    const double tileWorld = static_cast<double>(s.tileCells) * s.cellSize;
    const double tilesAcross = std::ceil((static_cast<double>(grid.bmax[0]) - grid.bmin[0]) / tileWorld);
    const double tilesDeep = std::ceil((static_cast<double>(grid.bmax[2]) - grid.bmin[2]) / tileWorld);
    // 16384 slots at 4 layers are 4096 tiles; at 6.4 m each that is a square of 64 by 64 tiles,
    // about 410 m a side. Past this check the int arithmetic below cannot overflow.
    if (tilesAcross * tilesDeep * kLayersPerTile > (1 << 14)) {
        char count[32];
        std::snprintf(count, sizeof count, "%.4g", tilesAcross * tilesDeep);
        error = "the ground is too large: " + std::string(count) + " tiles";
        return nullptr;
    }

    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &cellsX, &cellsZ);
    // Rounded up so that the last partial tile is built too: 10 m at 0.2 m is 50 cells, and (50 +
    // 31) / 32 gives 2 tiles.
    grid.tilesX = (cellsX + s.tileCells - 1) / s.tileCells;
    grid.tilesZ = (cellsZ + s.tileCells - 1) / s.tileCells;
    // Height rounds up and climb rounds down, so the grid never allows a lower ceiling or a higher
    // step than asked for. A height of 2.05 m in cells of 0.1 m becomes 21, a climb of 0.45 m
    // becomes 4.
    grid.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    grid.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    grid.walkableRadius = static_cast<int>(radiusCells);
    // The check against 255 above uses the same sum, so the two must change together.
    grid.border = grid.walkableRadius + 3;
    const int tiles = grid.tilesX * grid.tilesZ;
    // The smallest power of two that holds every layer: 4 tiles give 16 layers and so 4 bits.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles * kLayersPerTile)))), 14);
    if (tiles * kLayersPerTile > (1 << tileBits)) {
        error = "the ground is too large: " + std::to_string(tiles) + " tiles";
        return nullptr;
    }

    // The constructor is private, so make_unique cannot be used. From here on an early return
    // frees whatever has been set up.
    std::unique_ptr<NavMeshTiles> t(new NavMeshTiles());
    t->agentRadius_ = agentRadius;
    t->tileWidth_ = static_cast<float>(s.tileCells) * s.cellSize;
    t->maxClimb_ = s.maxClimb;

    // Sizes are in metres here, not in the cells of Grid. Origin and tile width must equal those
    // given to the mesh below, or tiles would land in the wrong place.
    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, grid.bmin);
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = s.tileCells;
    tcp.height = s.tileCells;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = agentRadius;
    tcp.walkableClimb = s.maxClimb;
    tcp.maxSimplificationError = kContourMaxError;
    tcp.maxTiles = tiles * kLayersPerTile;
    tcp.maxObstacles = s.maxObstacles;
    t->cache_ = dtAllocTileCache();
    if (!t->cache_ || dtStatusFailed(t->cache_->init(&tcp, t->parts_->alloc.get(), t->parts_->comp.get(),
                                                     t->parts_->process.get()))) {
        error = "could not set up the tile cache";
        return nullptr;
    }

    dtNavMeshParams np{};
    dtVcopy(np.orig, grid.bmin);
    np.tileWidth = static_cast<float>(s.tileCells) * s.cellSize;
    np.tileHeight = np.tileWidth;
    np.maxTiles = 1 << tileBits;
    // Tile and polygon share 22 bits of a 32-bit reference, which leaves Detour the 10 salt bits
    // it insists on. With 4 tile bits a tile may have 2^18 polygons.
    np.maxPolys = 1 << (22 - tileBits);
    t->mesh_ = dtAllocNavMesh();
    if (!t->mesh_ || dtStatusFailed(t->mesh_->init(&np))) {
        error = "could not set up the navigation mesh";
        return nullptr;
    }
    t->query_ = dtAllocNavMeshQuery();
    if (!t->query_ || dtStatusFailed(t->query_->init(t->mesh_, kQueryNodes))) {
        error = "could not set up mesh queries";
        return nullptr;
    }

    const std::string key = layerKey(s, agentRadius, g);
    // Each layer carries its tile position in its header, so stored ones can be added without
    // knowing which tile they came from.
    if (const std::vector<NavLayer>* layers = NavLayerStore::shared().find(key)) {
        for (const NavLayer& layer : *layers)
            if (!addLayer(*t->cache_, layer, error)) return nullptr;
    } else {
        const Soup soup = makeSoup(g, s.maxSlope);
        std::vector<NavLayer> made;
        for (int tz = 0; tz < grid.tilesZ; ++tz)
            for (int tx = 0; tx < grid.tilesX; ++tx)
                if (!buildTileLayers(s, grid, soup, tx, tz, *t->cache_, *t->parts_->comp, made, error)) return nullptr;
        // Reached only when every tile has worked, so a partly built set is never stored.
        NavLayerStore::shared().keep(key, std::move(made));
    }
    // Runs after all layers are in, whichever way they came. A tile without layers succeeds and
    // adds nothing.
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (dtStatusFailed(t->cache_->buildNavMeshTilesAt(tx, tz, t->mesh_))) {
                error = "could not build the mesh of tile " + std::to_string(tx) + ", " + std::to_string(tz);
                return nullptr;
            }
    // Happens when the radius eats up the ground: a strip 0.8 m wide is 4 cells, and a radius of
    // 0.5 m takes 3 from either side.
    if (t->polygonCount() == 0) {
        error = "the ground leaves no room for an agent of radius " + std::to_string(agentRadius);
        return nullptr;
    }
    return t;
}

// Counts mesh tiles in use, so stacked layers at one place count separately. Unused slots have no
// header.
int NavMeshTiles::tileCount() const {
    int n = 0;
    // The const reference is needed, because Detour's getTile for a non-const mesh is private.
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) ++n;
    return n;
}

int NavMeshTiles::polygonCount() const {
    int n = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

std::optional<Vec3> NavMeshTiles::nearest(Vec3 p, Vec3 reach) const {
    // NaN and infinity have no integer tile index, which Detour would have to work out from them.
    if (!finite(p) || !finite(reach)) return std::nullopt;
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    dtPolyRef ref = 0;
    float out[3];
    // The search also succeeds when nothing lies within reach and then leaves ref at 0, so the
    // status alone is not enough.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, out)) || !ref) return std::nullopt;
    return Vec3{out[0], out[1], out[2]};
}

// There is room for 32 results, more than one obstacle can track, so that addObstacle can tell
// when it is clipped. The count stops at 32.
int NavMeshTiles::touchedTiles(const float* bmin, const float* bmax) const {
    dtCompressedTileRef refs[kMaxTouchedTiles * 4];
    int n = 0;
    cache_->queryTiles(bmin, bmax, refs, &n, kMaxTouchedTiles * 4);
    return n;
}

// Makes room for a request touching `tiles` tiles: the cache drops tiles past its update list,
// so a round that would overflow it is carried out first.
void NavMeshTiles::queue(int tiles) {
    tiles = std::min(tiles, kMaxTouchedTiles);
    // With 60 tiles queued, a request for 6 more would reach 66, so the round runs first and
    // counting restarts at 6. A tile touched by two requests is counted twice, which at worst runs
    // a round early.
    if (queuedRequests_ + 1 > kMaxRequests || queuedTiles_ + tiles > kMaxUpdateTiles) rebuildRound();
    ++queuedRequests_;
    queuedTiles_ += tiles;
}

// Has to come before the request is handed to the cache, so that the request belongs to the round
// it is counted in. A box over no tile leaves the counts alone.
int NavMeshTiles::queueArea(const float* bmin, const float* bmax) {
    const int tiles = touchedTiles(bmin, bmax);
    if (tiles > 0) queue(tiles);
    return tiles;
}

uint32_t NavMeshTiles::addObstacle(const NavObstacleShape& o, bool& clipped) {
    // Widened sideways by the agent radius, and reaching down by a step so that an obstacle
    // standing on the ground always meets the walkable layer.
    const float r = agentRadius_;
    dtObstacleRef ref = 0;
    dtStatus status;
    int tiles = 0;
    clipped = false;
    if (o.cylinder) {
        // Detour places a cylinder by its base. With a centre at 0.5, a height of 1 and a climb of
        // 0.4 the base is at -0.4 and the height 1.4, so the top stays at 1.
        const float pos[3] = {o.center.x, o.center.y - o.height * 0.5f - maxClimb_, o.center.z};
        const float bmin[3] = {pos[0] - o.radius - r, pos[1], pos[2] - o.radius - r};
        const float bmax[3] = {pos[0] + o.radius + r, pos[1] + o.height + maxClimb_, pos[2] + o.radius + r};
        if ((tiles = queueArea(bmin, bmax)) == 0) return kOverNoTile;
        status = cache_->addObstacle(pos, o.radius + r, o.height + maxClimb_, &ref);
    } else if (o.yaw == 0) {
        const float bmin[3] = {o.center.x - o.halfExtents.x - r, o.center.y - o.halfExtents.y - maxClimb_,
                               o.center.z - o.halfExtents.z - r};
        const float bmax[3] = {o.center.x + o.halfExtents.x + r, o.center.y + o.halfExtents.y,
                               o.center.z + o.halfExtents.z + r};
        if ((tiles = queueArea(bmin, bmax)) == 0) return kOverNoTile;
        status = cache_->addBoxObstacle(bmin, bmax, &ref);
    } else {
        // Lowering the centre by half the climb and adding that half to the half height moves only
        // the bottom: 0.5 and 0.5 with a climb of 0.4 become 0.3 and 0.7, from -0.4 to 1.
        const float center[3] = {o.center.x, o.center.y - maxClimb_ * 0.5f, o.center.z};
        const float half[3] = {o.halfExtents.x + r, o.halfExtents.y + maxClimb_ * 0.5f, o.halfExtents.z + r};
        // Half the diagonal bounds the box at any yaw: half sides of 3 and 4 give 5.
        const float reach = std::sqrt(half[0] * half[0] + half[2] * half[2]);
        const float bmin[3] = {center[0] - reach, center[1] - half[1], center[2] - reach};
        const float bmax[3] = {center[0] + reach, center[1] + half[1], center[2] + reach};
        if ((tiles = queueArea(bmin, bmax)) == 0) return kOverNoTile;
        status = cache_->addBoxObstacle(center, half, o.yaw, &ref);
    }
    // Part of an obstacle past the tiles the cache tracks for one will not carve.
    clipped = tiles > kMaxTouchedTiles;
    // On failure the request has already been counted, which can only bring the next round
    // forward.
    return dtStatusFailed(status) ? 0 : ref;
}

void NavMeshTiles::removeObstacle(uint32_t ref) {
    // The cache frees a removed obstacle's slot only when a tile it touched is rebuilt, so one
    // over no tile never entered it.
    if (ref == kOverNoTile) return;
    // Null for 0 and for a reference whose obstacle is gone, so removing twice does no harm.
    const dtTileCacheObstacle* ob = cache_->getObstacleByRef(ref);
    if (!ob) return;
    queue(ob->ntouched);
    cache_->removeObstacle(ref);
}

void NavMeshTiles::rebuildRound() {
    queuedRequests_ = 0;
    queuedTiles_ = 0;
    // Each update rebuilds one tile; a failed tile is dropped from the round, so this ends.
    bool upToDate = false;
    // A failure is remembered, not returned, because queue can start a round long before anyone
    // calls flush.
    while (!upToDate)
        if (dtStatusFailed(cache_->update(0, mesh_, &upToDate))) rebuildFailed_ = true;
}

// The result covers every round since the last flush. Of 70 one-tile obstacles, 64 are carved when
// the 65th is queued and 6 here.
bool NavMeshTiles::flush() {
    if (queuedRequests_ > 0) rebuildRound();
    const bool ok = !rebuildFailed_;
    rebuildFailed_ = false;
    return ok;
}

}  // namespace hr
