// Counts heap allocations made while a benchmark's timed loop runs. Include in exactly one
// source file of a benchmark executable: it replaces the global operator new.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace hr::bench {
inline std::atomic<long> gAllocations{0};
// While set, each allocation writes "@@" and its call stack to stderr (addr2line resolves
// the offsets): how to find what still allocates.
inline bool gTrace = false;
inline bool gTracing = false;  // the stack printer's own first allocation is not traced
}  // namespace hr::bench

// The replacements pair malloc with free on purpose; GCC cannot see that across inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    hr::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (hr::bench::gTrace && !hr::bench::gTracing) {
        hr::bench::gTracing = true;
        void* frames[24];
        const int depth = backtrace(frames, 24);
        if (write(2, "@@\n", 3) == 3) backtrace_symbols_fd(frames, depth, 2);
        hr::bench::gTracing = false;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
