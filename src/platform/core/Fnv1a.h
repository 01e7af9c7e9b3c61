// FNV-1a over 64 bits: tiny, and the same on every machine. For change detection (state
// hashes, the store's seal), not against someone who wants a collision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace hr {

class Fnv1a {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void value(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    // Length first, so that "ab" + "c" and "a" + "bc" differ.
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t result() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace hr
