#include "platform/core/Recycler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace hr {
namespace {

TEST(Recycler, AFreedBlockServesTheNextOfItsSizeOnlyAndHoldsTheWholeRequest) {
    // Sizes at and around the 32-byte steps, the largest recycled size and beyond it.
    for (std::size_t bytes : {1u, 31u, 32u, 33u, 200u, 8191u, 8192u, 8193u, 100000u}) {
        void* a = recycledAlloc(bytes);
        std::memset(a, 0xab, bytes);
        recycledFree(a, bytes);
        void* bigger = recycledAlloc(bytes + 64);
        std::memset(bigger, 0xcd, bytes + 64);
        void* again = recycledAlloc(bytes);
        std::memset(again, 0xef, bytes);
        if (recycling() && bytes <= 8192) {
            EXPECT_NE(bigger, a) << bytes << " bytes: a larger request got a smaller block";
            EXPECT_EQ(again, a) << bytes << " bytes: not reused";
        }
        recycledFree(again, bytes);
        recycledFree(bigger, bytes + 64);
    }
}

TEST(Recycler, ContainersKeepTheirValuesThroughGrowth) {
    RecycledVector<int> v;
    for (int i = 0; i < 5000; ++i) v.push_back(i);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(v[i], i);
    RecycledVector<int> w = v;
    v.clear();
    v.shrink_to_fit();
    EXPECT_EQ(w.back(), 4999);
}

}  // namespace
}  // namespace hr
