/*
 * Allocates, fills, frees and allocates again to check which blocks the recycler hands back and
 * that their bytes stay apart. Each free passes the size used for the allocation. Address
 * comparisons count only while recycling() is true, but the memory is written either way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/Recycler.h"

namespace hr {
namespace {

TEST(Recycler, AFreedBlockServesTheNextRequestOfItsSize) {
    // The 32-byte steps, the last of them, the powers of two beyond, and past the largest.
    for (std::size_t bytes : {1u, 31u, 32u, 200u, 8192u, 8193u, 100000u, 8u << 20, (8u << 20) + 1}) {
        void* a = recycledAlloc(bytes);
        std::memset(a, 0xab, bytes);
        recycledFree(a, bytes);
        void* again = recycledAlloc(bytes);
        std::memset(again, 0xcd, bytes);
        if (recycling() && bytes <= (8u << 20)) {
            EXPECT_EQ(again, a) << bytes << " bytes";
        }
        recycledFree(again, bytes);
    }
}

TEST(Recycler, ALargerRequestNeverGetsASmallerBlock) {
    // Each pair sits on both sides of a size limit: 33 bytes no longer fit a 32-byte block, so the
    // block just freed must not be returned.
    for (auto [smaller, larger] : {std::pair<std::size_t, std::size_t>{32, 33}, {8192, 8193}, {16384, 16385}}) {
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
            // The pattern repeats after 256 blocks, so block 256 holds 0 like block 0, but
            // neighbours always differ.
            std::memset(blocks.back(), i & 0xff, bytes);
        }
        // A separate pass, because an overlap shows only after later blocks have been written.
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
    // Emptying v and asking it to release its storage shows that w holds its own copy.
    v.clear();
    v.shrink_to_fit();
    for (int i = 0; i < 50000; ++i) ASSERT_EQ(w[i], i);
}

}  // namespace
}  // namespace hr
