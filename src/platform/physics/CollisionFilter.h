// Which colliders meet. Every collider is in one category and has a mask, the categories it
// meets; two colliders meet only if each one's category is in the other's mask. Solid ones
// that do not meet pass through each other, and a trigger reports no contact with a collider
// it does not meet. Content names the categories; each scene's physics world gives every name
// a bit of its own on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Recycler.h"

namespace hr {

struct CollisionFilter {
    uint32_t category = 1;  // "default"
    uint32_t mask = ~0u;    // "everything"

    bool meets(CollisionFilter o) const { return (category & o.mask) != 0 && (o.category & mask) != 0; }
};

// A mask's names; every hay piece copies its own, so the room is recycled.
using CategoryNames = RecycledVector<std::string>;

class CollisionCategories {
public:
    static constexpr std::string_view kDefault = "default";        // of a collider that names none
    static constexpr std::string_view kEverything = "everything";  // a mask of every category

    // The filter for a collider's names. A name past the 32 a scene can have, or "everything"
    // as a category, is reported in `problem` and read as "default".
    CollisionFilter filter(const std::string& category, const CategoryNames& mask, std::string& problem);

private:
    // The bit of a name, given on first use; 0 when every bit is taken.
    uint32_t bit(const std::string& name);

    std::vector<std::string> names_{std::string(kDefault)};  // bit i is names_[i]
};

}  // namespace hr
