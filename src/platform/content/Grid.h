// The compact form for rows of patches: a text map whose characters name legend entries,
// expanded into one object entry per character. The text reads as the field seen from above:
// +x to the right along a row, and each later row one step further along -z.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "platform/scene/Fields.h"

namespace hr {

// Each character of a legend with its entry (kept alive by the caller) and that entry's size as
// text.
using Legend = std::map<char, std::pair<const Json*, size_t>>;

// Adds the entries of a "legend" value to `legend`, in place of those of the same characters.
void readLegend(const Json& value, const std::filesystem::path& file, std::string_view where, Legend& legend);

// Expands the value of a "grid" key into plain object entries named <name>_<row>_<column>,
// handed over one at a time with its size as text (what it copies from the legend). The grid's
// own legend goes over `shared`, the legend of its scene. `label` names the entry in messages.
// A grid of more than `maxCells` cells is refused before any cell is made.
void expandGrid(const Json& grid, const Legend& shared, const std::filesystem::path& file, std::string_view label,
                size_t maxCells, const std::function<void(Json cell, size_t bytes)>& each);

}  // namespace hr
