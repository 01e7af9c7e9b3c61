// Blocks of memory that steady play uses again and again (sequences, objects, components and
// their lists) go back to a free list of their size instead of the heap, so a level that makes
// and destroys hay pieces all the time asks the heap for nothing once it has warmed up, and
// little before: blocks come in slabs of one size.
//
// The lists have an owner: a BlockPool. Each scene opens one (ScenePool) and the blocks made
// while it is the newest open pool are its own; a block goes back to the pool that made it,
// found from its slab. When the scene goes its pool closes, and its slabs go back to the heap
// as soon as its last block is freed. Blocks made with no scene open come from a pool that is
// never closed. Only blocks up to kLargestRecycled bytes are recycled; larger ones (a long
// list's room) come from the heap each time. Freed blocks are poisoned in builds with asserts.
// Under AddressSanitizer, or with HR_POOLING=0 in the environment, every block goes to the
// heap (misuse is still caught, and the benchmarks can measure the game without pooling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace hr {

void* recycledAlloc(std::size_t bytes);
// False under AddressSanitizer and with HR_POOLING=0 (read once, at the first block).
bool recycling();
void recycledFree(void* p, std::size_t bytes) noexcept;

inline constexpr std::size_t kLargestRecycled = 8192;

struct PoolStats {
    std::size_t slabBytes = 0;  // what the open pools hold from the heap
    std::size_t liveBlocks = 0;
};
// Every open pool together, and those closed but still lending blocks.
PoolStats poolStats();

class BlockPool;

// Opens a pool for as long as it lives; the newest open one makes the blocks. A scene holds
// one as its first member, so that everything else it owns is freed before the pool closes.
class ScenePool {
public:
    ScenePool();
    ~ScenePool();
    ScenePool(const ScenePool&) = delete;
    ScenePool& operator=(const ScenePool&) = delete;

private:
    BlockPool* pool_;
};

// For the standard containers.
template <class T>
struct Recycled {
    using value_type = T;
    Recycled() = default;
    template <class U>
    Recycled(const Recycled<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(recycledAlloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycledFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Recycled<U>&) const {
        return true;
    }
};

template <class T>
using RecycledVector = std::vector<T, Recycled<T>>;

// Derive from it, or give a class these two, to recycle its own blocks.
struct RecycledNew {
    static void* operator new(std::size_t bytes) { return recycledAlloc(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { recycledFree(p, bytes); }
};

}  // namespace hr
