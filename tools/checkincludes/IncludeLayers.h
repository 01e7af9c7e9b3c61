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

// A folder of programs beside the game (bench/, tools/) and the ones it may not include from in
// turn: the game includes none of them, and tools/ none of bench/.
struct OutsideFolder {
    std::filesystem::path dir;
    std::vector<std::filesystem::path> notFrom;
};

// `layers` lists the game folders below `srcDir`, bottom first. An include in `srcDir` that
// names a file of an outside folder (by its path below that folder's subfolders, as their
// include paths give it) is a problem, and so is one in an outside folder naming a file of a
// folder of its `notFrom`.
LayerReport checkLayers(const std::filesystem::path& srcDir, const std::vector<std::string>& layers,
                        const std::vector<OutsideFolder>& outside = {});

}  // namespace hr::includes
