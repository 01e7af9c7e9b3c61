// The three helpers a tile cache needs, made here so that their Detour base types stay in .cpp
// files: a scratch allocator reset before each tile rebuild, a pass-through compressor (tiles of
// a field are small; rebuild time matters more than memory) and the mesh process that marks
// every polygon walkable, without which no path query would accept a polygon.
#pragma once

#include <memory>

struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace hr {

constexpr unsigned short kNavPolyWalk = 1;

std::unique_ptr<dtTileCacheAlloc> makeTileScratchAllocator();
std::unique_ptr<dtTileCacheCompressor> makeTilePassThroughCompressor();
std::unique_ptr<dtTileCacheMeshProcess> makeTileMeshProcess();

}  // namespace hr
