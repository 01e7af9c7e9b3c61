#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/Recycler.h"

namespace hr {
namespace {

TEST(Recycler, AFreedBlockServesTheNextRequestOfItsSize) {
    // The 32-byte steps, the last of them, and beyond it (from the heap each time).
    for (std::size_t bytes : {1u, 31u, 32u, 200u, 8192u, 8193u, 100000u, 8u << 20}) {
        void* a = recycledAlloc(bytes);
        std::memset(a, 0xab, bytes);
        recycledFree(a, bytes);
        void* again = recycledAlloc(bytes);
        std::memset(again, 0xcd, bytes);
        if (recycling() && bytes <= kLargestRecycled) {
            EXPECT_EQ(again, a) << bytes << " bytes";
        }
        recycledFree(again, bytes);
    }
}

TEST(Recycler, ALargerRequestNeverGetsASmallerBlock) {
    for (auto [smaller, larger] : {std::pair<std::size_t, std::size_t>{32, 33}, {4096, 4097}, {8192, 8193}}) {
        void* a = recycledAlloc(smaller);
        recycledFree(a, smaller);
        void* b = recycledAlloc(larger);
        std::memset(b, 0xef, larger);
        if (recycling()) {
            EXPECT_NE(b, a) << smaller << " then " << larger << " bytes";
        }
        recycledFree(b, larger);
    }
}

TEST(Recycler, BlocksOfOneSizeNeverOverlap) {
    // Many blocks of a size come from shared slabs; each must keep its own bytes.
    for (std::size_t bytes : {8u, 48u, 1000u, 8192u}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 300; ++i) {
            blocks.push_back(static_cast<unsigned char*>(recycledAlloc(bytes)));
            std::memset(blocks.back(), i & 0xff, bytes);
        }
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(blocks[i][0], i & 0xff) << bytes << " bytes, block " << i;
            ASSERT_EQ(blocks[i][bytes - 1], i & 0xff) << bytes << " bytes, block " << i;
        }
        for (unsigned char* b : blocks) recycledFree(b, bytes);
    }
}

TEST(Recycler, ContainersKeepTheirValuesThroughGrowth) {
    RecycledVector<int> v;
    for (int i = 0; i < 50000; ++i) v.push_back(i);
    RecycledVector<int> w = v;
    v.clear();
    v.shrink_to_fit();
    for (int i = 0; i < 50000; ++i) ASSERT_EQ(w[i], i);
}

// A scene's pool holds slabs only while it is open or still lends a block: what it took from
// the heap goes back once both have ended, in whichever order, and a block freed while a newer
// pool is open goes back to its own.
TEST(Recycler, AScenePoolGivesItsSlabsBackOnceClosedAndEmpty) {
    if (!recycling()) GTEST_SKIP() << "every block comes from the heap";
    const std::size_t before = poolStats().slabBytes;
    void* outlives = nullptr;
    {
        ScenePool older;
        outlives = recycledAlloc(100);
        std::vector<void*> blocks;
        for (int i = 0; i < 500; ++i) blocks.push_back(recycledAlloc(64));
        EXPECT_GT(poolStats().slabBytes, before);
        {
            ScenePool newer;
            for (void* b : blocks) recycledFree(b, 64);  // back to the older pool
            void* own = recycledAlloc(64);
            recycledFree(own, 64);
        }
    }
    EXPECT_GT(poolStats().slabBytes, before) << "a block of the closed pool is still out";
    recycledFree(outlives, 100);
    EXPECT_EQ(poolStats().slabBytes, before);
}

TEST(Recycler, AFreedBlockIsPoisonedWhereAssertsAreOn) {
#ifdef NDEBUG
    GTEST_SKIP() << "poisoning is for builds with asserts";
#else
    if (!recycling()) GTEST_SKIP() << "every block comes from the heap";
    ScenePool pool;
    auto* a = static_cast<unsigned char*>(recycledAlloc(64));
    auto* keep = recycledAlloc(64);  // keeps the pool, and so the freed block's slab, alive
    std::memset(a, 0x11, 64);
    recycledFree(a, 64);
    for (int i = sizeof(void*); i < 64; ++i) ASSERT_EQ(a[i], 0xdd) << "byte " << i;
    recycledFree(keep, 64);
#endif
}

}  // namespace
}  // namespace hr
