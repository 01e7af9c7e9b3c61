// The include arrows between the game's folders, checked against their layering: a folder may
// include only folders below it, and nothing in platform/ includes a game folder. An order
// that every arrow follows downwards leaves no room for a cycle.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hr::includes {

struct LayerReport {
    // (from folder, to folder) -> number of #include lines.
    std::map<std::pair<std::string, std::string>, int> arrows;
    // One line per offending #include: "file:line: ...".
    std::vector<std::string> problems;
};

// `layers` lists the game folders below `srcDir`, bottom first.
LayerReport checkLayers(const std::filesystem::path& srcDir, const std::vector<std::string>& layers);

}  // namespace hr::includes
