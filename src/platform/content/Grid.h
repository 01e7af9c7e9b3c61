// The compact form for rows of patches: a text map whose characters name legend entries,
// expanded into one object entry per character. The text reads as the field seen from above:
// +x to the right along a row, and each later row one step further along -z.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

// Expands the value of a "grid" key into plain object entries named <name>_<row>_<column>,
// handed over one at a time with its size as text (what it copies from the legend).
// `label` names the entry in messages. A grid of more than `maxCells` cells is refused before
// any cell is made.
void expandGrid(const Json& grid, const std::filesystem::path& file, std::string_view label, size_t maxCells,
                const std::function<void(Json cell, size_t bytes)>& each);

}  // namespace hr
