#include "platform/core/Recycler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace hr {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Sizes in steps of 32 bytes up to 8 KB, then in powers of two up to 8 MB (a growing list's
// room); larger blocks come from the heap each time.
constexpr std::size_t kStep = 32, kSmall = 8192, kLarge = std::size_t(8) << 20;
constexpr std::size_t kSmallClasses = kSmall / kStep + 1, kClasses = kSmallClasses + 10;
constexpr std::size_t kSlab = 16384;

struct FreeBlock {
    FreeBlock* next;
};
// Each thread keeps its own lists, so a block may be freed on another thread than made it.
thread_local std::array<FreeBlock*, kClasses> gFree{};

std::size_t classOf(std::size_t bytes) {
    if (bytes <= kSmall) return (bytes + kStep - 1) / kStep;
    if (bytes > kLarge) return kClasses;
    return kSmallClasses + static_cast<std::size_t>(std::bit_width(bytes - 1)) - 14;  // 16 KB first
}

std::size_t sizeOf(std::size_t c) { return c < kSmallClasses ? c * kStep : kSmall << (c - kSmallClasses + 1); }

}  // namespace

bool recycling() { return kRecycle; }

void* recycledAlloc(std::size_t bytes) {
    std::size_t c = classOf(bytes ? bytes : 1);
    if (!kRecycle || c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = gFree[c]) {
        gFree[c] = b->next;
        return b;
    }
    // A small size takes a run of blocks from one slab, so that the first play of a level asks
    // the heap a few times a size rather than once a block. Slabs are never given back.
    const std::size_t size = sizeOf(c), count = c < kSmallClasses ? std::max<std::size_t>(1, kSlab / size) : 1;
    const std::size_t slabBytes = size * count;
    auto* slab = static_cast<std::byte*>(::operator new(slabBytes));
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
        b->next = gFree[c];
        gFree[c] = b;
    }
    return slab;
}

void recycledFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    std::size_t c = classOf(bytes ? bytes : 1);
    if (!kRecycle || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = gFree[c];
    gFree[c] = b;
}

}  // namespace hr
