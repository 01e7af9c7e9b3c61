// The compact form for rows of patches: a text map whose characters name legend entries,
// expanded into one object entry per character. The text reads as the field seen from above:
// +x to the right along a row, and each later row one step further along -z.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"

namespace hr {

// Expands the value of a "grid" key into plain object entries named <name>_<row>_<column>.
// `label` names the entry in messages.
std::vector<Json> expandGrid(const Json& grid, const std::filesystem::path& file, std::string_view label);

}  // namespace hr
