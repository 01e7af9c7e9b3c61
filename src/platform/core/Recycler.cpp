/*
 * Serves small blocks from free lists by size and leaves the rest to the heap. An allocation asks
 * the newest open pool, while a free finds the pool from the block's address, so a block may
 * outlive the scene it was made in. A pool deletes itself once it is both closed and without live
 * blocks, whichever comes last. The lists and counters have no locks, so calls must not overlap
 * between threads.
 */
#include "platform/core/Recycler.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace hr {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#ifdef NDEBUG
constexpr bool kPoison = false;
#else
constexpr bool kPoison = true;
#endif

// Sizes in steps of 32 bytes up to kLargestRecycled; a slab is 32 KB, aligned to its size, and
// starts with the pool it belongs to, so a freed block finds its owner from its address.
constexpr std::size_t kStep = 32;
constexpr std::size_t kClasses = kLargestRecycled / kStep + 1;
constexpr std::size_t kSlabBytes = std::size_t(32) << 10;
constexpr std::size_t kSlabHeader = 64;

// Rounds up: 1 and 32 bytes give class 1, 33 gives class 2 and 8192 gives class 256. Class 0 is
// never used.
std::size_t classOf(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + kStep - 1) / kStep; }

// The link lies in the free block's own memory, so the lists need no room of their own.
struct FreeBlock {
    FreeBlock* next;
};

}  // namespace

class BlockPool {
public:
    void* take(std::size_t c) {
        if (!free_[c]) addSlab(c);
        FreeBlock* b = free_[c];
        free_[c] = b->next;
        ++live_;
        ++liveTotal();
        return b;
    }

    // Deletes the pool once it is closed and its last block is back.
    void give(void* p, std::size_t c) {
        // Must come before the link is written, or the fill would wipe it.
        if (kPoison) std::memset(p, 0xdd, c * kStep);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
        --live_;
        --liveTotal();
        // Has to stay the last step, as no member may be touched after it.
        if (closed_ && live_ == 0) delete this;
    }

    void close() {
        closed_ = true;
        if (live_ == 0) delete this;
    }

    static BlockPool& of(void* block) {
        // Clears the low 15 bits. This holds only for blocks from take, since a plain heap block
        // has no slab header to find.
        auto slab = reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1);
        return **reinterpret_cast<BlockPool**>(slab);
    }

    static std::size_t& slabTotal() {
        static std::size_t bytes = 0;
        return bytes;
    }
    static std::size_t& liveTotal() {
        static std::size_t blocks = 0;
        return blocks;
    }

    ~BlockPool() {
        for (void* slab : slabs_) ::operator delete (slab, std::align_val_t{kSlabBytes});
        slabTotal() -= slabs_.size() * kSlabBytes;
    }

private:
    void addSlab(std::size_t c) {
        auto* slab = static_cast<std::byte*>(::operator new (kSlabBytes, std::align_val_t{kSlabBytes}));
        slabs_.push_back(slab);
        slabTotal() += kSlabBytes;
        *reinterpret_cast<BlockPool**>(slab) = this;
        const std::size_t size = c * kStep;
        // Carves from the top down, so the lowest block is handed out first. For blocks of 96
        // bytes the 32704 bytes after the header hold 340, at offsets 32608 down to 64, and the
        // last 64 bytes stay unused.
        for (std::size_t at = kSlabHeader + (kSlabBytes - kSlabHeader) / size * size; at > kSlabHeader;) {
            at -= size;
            auto* b = reinterpret_cast<FreeBlock*>(slab + at);
            b->next = free_[c];
            free_[c] = b;
        }
    }

    std::array<FreeBlock*, kClasses> free_{};
    std::vector<void*> slabs_;
    std::size_t live_ = 0;
    bool closed_ = false;
};

namespace {

// The open pools, oldest first; with none open, blocks come from a pool that is never closed.
std::vector<BlockPool*>& openPools() {
    static std::vector<BlockPool*> pools;
    return pools;
}

BlockPool& makingPool() {
    if (!openPools().empty()) return *openPools().back();
    // Never deleted, so its blocks can still be freed while the program exits.
    static BlockPool* unowned = new BlockPool;
    return *unowned;
}

bool poolingWanted() {
    const char* v = std::getenv("HR_POOLING");
    return !(v && std::strcmp(v, "0") == 0);
}

}  // namespace

bool recycling() {
    // Decided once, because a change midway would send heap blocks to a pool or pool blocks to the
    // heap.
    static const bool on = !kSanitized && poolingWanted();
    return on;
}

void* recycledAlloc(std::size_t bytes) {
    if (!recycling() || bytes > kLargestRecycled) return ::operator new(bytes);
    return makingPool().take(classOf(bytes));
}

// The size must be the one given at allocation: it decides between heap and pool, and picks the
// list the block returns to.
void recycledFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!recycling() || bytes > kLargestRecycled) {
        ::operator delete(p);
        return;
    }
    BlockPool::of(p).give(p, classOf(bytes));
}

PoolStats poolStats() { return {BlockPool::slabTotal(), BlockPool::liveTotal()}; }

ScenePool::ScenePool() : pool_(recycling() ? new BlockPool : nullptr) {
    if (pool_) openPools().push_back(pool_);
}

ScenePool::~ScenePool() {
    if (!pool_) return;
    std::vector<BlockPool*>& pools = openPools();
    // Looked up rather than popped, as scenes may close in an order other than newest first.
    pools.erase(std::find(pools.begin(), pools.end(), pool_));
    pool_->close();
}

}  // namespace hr
