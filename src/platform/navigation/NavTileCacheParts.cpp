/*
 * Supplies the memory, layer storage and polygon marking that Detour's tile cache calls on while
 * it builds tiles. Scratch memory is handed out by moving an offset and taken back all at once by
 * reset, so a pointer from alloc is good only until then. Layers are kept as plain copies, and
 * finished polygons get the area and flag that path queries test. The factories return Detour's
 * base types, which keeps the concrete structs private to this source.
 */
#include "platform/navigation/NavTileCacheParts.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace hr {

namespace {

// Bump allocation out of one buffer; what does not fit comes from the heap and the buffer
// grows to fit it at the next reset, so rebuilds settle into no heap traffic at all.
struct ScratchAllocator : dtTileCacheAlloc {
    std::vector<unsigned char> buffer = std::vector<unsigned char>(64 * 1024);
    size_t top = 0;
    size_t wanted = 0;
    std::vector<void*> overflow;

    ~ScratchAllocator() override { releaseOverflow(); }

    void reset() override {
        releaseOverflow();
        // Growing waits for reset because a resize would move memory that earlier allocations
        // still point into. The count includes heap blocks: 100000 bytes wanted in one round give
        // a 150000-byte buffer.
        if (wanted > buffer.size()) buffer.resize(wanted + wanted / 2);
        top = 0;
        wanted = 0;
    }
    void* alloc(const size_t size) override {
        // Rounds up to a multiple of 16 so that every offset stays a multiple of 16: 20 bytes take
        // 32.
        const size_t aligned = (size + 15) & ~size_t(15);
        wanted += aligned;
        if (top + aligned <= buffer.size()) {
            void* p = buffer.data() + top;
            top += aligned;
            return p;
        }
        void* p = std::malloc(aligned);
        if (p) overflow.push_back(p);
        return p;
    }
    void free(void*) override {}  // everything goes at the next reset

    void releaseOverflow() {
        for (void* p : overflow) std::free(p);
        overflow.clear();
    }
};

struct PassThroughCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

struct WalkableMeshProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Only the cache's own walkable marker becomes area 0; other area ids pass through,
            // while the walk flag goes to every polygon.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = kNavPolyWalk;
        }
    }
};

}  // namespace

std::unique_ptr<dtTileCacheAlloc> makeTileScratchAllocator() { return std::make_unique<ScratchAllocator>(); }
std::unique_ptr<dtTileCacheCompressor> makeTilePassThroughCompressor() {
    return std::make_unique<PassThroughCompressor>();
}
std::unique_ptr<dtTileCacheMeshProcess> makeTileMeshProcess() { return std::make_unique<WalkableMeshProcess>(); }

}  // namespace hr
