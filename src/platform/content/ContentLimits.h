// What one content file and one scene load may hold; past these a file is refused with a
// message instead of filling the memory (docs/scene-format.md, "Limits").
#pragma once

#include <cstddef>

namespace hr::limits {

inline constexpr size_t kSceneFileBytes = size_t{64} << 20;
inline constexpr size_t kTemplateFileBytes = size_t{1} << 20;
inline constexpr size_t kSceneListBytes = size_t{1} << 20;
// Objects of one scene, template copies and the templates themselves included.
inline constexpr size_t kSceneObjects = 1'000'000;
// Parents above an object of a file, through nesting or "parent" keys.
inline constexpr int kObjectDepth = 64;
// Content copied into one scene by template uses and grid cells, each copy counted at the size
// of its template file or legend entry as text.
inline constexpr size_t kCopiedBytes = size_t{64} << 20;

}  // namespace hr::limits
