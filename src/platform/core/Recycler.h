// Blocks of memory that steady play uses again and again (sequences, objects, components and
// their lists) go back to a free list of their size instead of the heap, so a level that makes
// and destroys hay pieces all the time asks the heap for nothing once it has warmed up, and
// little before: small blocks come in slabs.
// Under AddressSanitizer every block goes to the heap, so misuse is still caught.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace hr {

void* recycledAlloc(std::size_t bytes);
// False under AddressSanitizer.
bool recycling();
void recycledFree(void* p, std::size_t bytes) noexcept;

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
