// What one content file and one scene load may hold; past these a file is refused with a
// message instead of filling the memory (docs/scene-format.md, "Limits"). The defaults are the
// game's; tests pass smaller ones.
#pragma once

#include <cstddef>

namespace hr {

struct ContentLimits {
    size_t sceneFileBytes = size_t{64} << 20;
    size_t templateFileBytes = size_t{1} << 20;
    // Objects of one scene, template copies included.
    size_t sceneObjects = 1'000'000;
    // Parents above an object of a file, through nesting or "parent" keys.
    int objectDepth = 64;
    // Content copied into one scene by template uses and grid cells, each copy counted at the
    // size of its template file or legend entry as text.
    size_t copiedBytes = size_t{64} << 20;
};

inline constexpr size_t kSceneListBytes = size_t{1} << 20;

}  // namespace hr
