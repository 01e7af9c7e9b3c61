/*
 * Turns category names into the bits of a CollisionFilter, numbering names in order of first use.
 */
#include "platform/physics/CollisionFilter.h"

#include <algorithm>

namespace hr {

uint32_t CollisionCategories::bit(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) {
        // 0 is no name's bit, so callers can test for it.
        if (names_.size() == 32) return 0;
        it = names_.insert(names_.end(), name);
    }
    return 1u << static_cast<unsigned>(it - names_.begin());
}

CollisionFilter CollisionCategories::filter(const std::string& category, const CategoryNames& mask,
                                            std::string& problem) {
    // Writes only on trouble, so the caller passes `problem` in empty.
    auto tooMany = [&](const std::string& name) {
        problem = "more than 32 collision categories in the scene; \"" + name + "\" is read as \"default\"";
    };
    // Bit 0 is "default", the name names_ starts with; the empty mask means that an empty list
    // meets nothing.
    CollisionFilter f{1, 0};
    if (category == kEverything) {
        problem = "category \"everything\" names no category; \"default\" is used";
    } else if (uint32_t b = bit(category)) {
        f.category = b;
    } else {
        tooMany(category);
    }
    for (const std::string& name : mask) {
        if (name == kEverything) {
            // Covers names that get their bit later too.
            f.mask = ~0u;
        } else if (uint32_t b = bit(name)) {
            f.mask |= b;
        } else {
            tooMany(name);
            f.mask |= 1;
        }
    }
    return f;
}

}  // namespace hr
