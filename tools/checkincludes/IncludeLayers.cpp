/*
 * Walks the source folders, reads the leading folder out of quoted includes and compares its place
 * in the layer list with that of the including folder. The engine folder is scanned first, then
 * the game folders bottom first. Both scans add to one report of arrow counts and problem lines.
 */
#include "IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace hr::includes {

namespace {

namespace fs = std::filesystem;

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// The folder a quoted include names first ("vehicle" for "vehicle/PlayerScript.h").
std::string includedFolder(const std::string& line) {
    // Needs a slash inside the quotes, so "Font.h" and angle-bracket includes give an empty folder
    // and are passed over.
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"/]+)/)");
    std::smatch m;
    return std::regex_search(line, m, quoted) ? m[1].str() : std::string();
}

template <class OnInclude>
void forEachInclude(const fs::path& dir, OnInclude onInclude) {
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the problem lines in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::string folder = includedFolder(line); !folder.empty()) onInclude(file, number, folder);
    }
}

}  // namespace

LayerReport checkLayers(const fs::path& srcDir, const std::vector<std::string>& layers) {
    LayerReport report;
    // The index in `layers`, or `layers.size()` for a folder not listed, which `none` stands for
    // below.
    auto rank = [&](const std::string& folder) {
        return static_cast<int>(std::find(layers.begin(), layers.end(), folder) - layers.begin());
    };
    const int none = static_cast<int>(layers.size());
    auto where = [&](const fs::path& file, int line) {
        return fs::relative(file, srcDir).generic_string() + ":" + std::to_string(line) + ": ";
    };

    forEachInclude(srcDir / "platform", [&](const fs::path& file, int line, const std::string& to) {
        if (rank(to) != none)
            report.problems.push_back(where(file, line) + "the engine layer includes game folder " + to);
    });
    for (const std::string& from : layers)
        forEachInclude(srcDir / from, [&](const fs::path& file, int line, const std::string& to) {
            if (to == from || rank(to) == none) return;
            // Counted before the direction is judged, so an offending include shows up among the
            // arrows as well.
            ++report.arrows[{from, to}];
            // The list runs bottom first: with {"a", "b"}, a file in a including "b/x.h" compares
            // 1 > 0 and is reported.
            if (rank(to) > rank(from))
                report.problems.push_back(where(file, line) + from + " includes " + to + ", which sits above it");
        });
    return report;
}

}  // namespace hr::includes
