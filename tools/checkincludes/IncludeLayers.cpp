/*
 * Reads source files line by line, picks out the quoted includes and turns them into counted
 * arrows between folders and problem lines. Every check goes through one file walk, which hands a
 * callback the file, line number and included path, and all of them append to the same report. The
 * platform and layer checks judge an include by the first folder in its text alone. The
 * outside-folder checks look on disk for the file that the include would reach.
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

// What a quoted include names ("vehicle/PlayerScript.h"), or nothing.
std::string includedPath(const std::string& line) {
    // Anchored at the line's start, so an include behind // is not matched, nor is one in angle
    // brackets. Built once, as it is tried on every line read.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::smatch m;
    return std::regex_search(line, m, quoted) ? m[1].str() : std::string();
}

// The folder a quoted include names first ("vehicle" for "vehicle/PlayerScript.h").
std::string firstFolder(const std::string& path) {
    // A bare "PlayerScript.h" has no slash and gives an empty string, which the layer checks skip.
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

template <class OnInclude>
void forEachInclude(const fs::path& dir, OnInclude onInclude) {
    // A missing folder counts as one without includes, so a listed layer need not exist on disk.
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the problems in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::string path = includedPath(line); !path.empty()) onInclude(file, number, path);
    }
}

// The file of `dir` that an include of `path` reaches through an include folder anywhere
// inside it (bench/field/FieldWorkload.h for "FieldWorkload.h"), or none.
fs::path reachedIn(const fs::path& dir, const std::string& path) {
    if (!fs::is_directory(dir)) return {};
    if (fs::exists(dir / path)) return dir / path;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_directory() && fs::exists(entry.path() / path)) return entry.path() / path;
    return {};
}

}  // namespace

LayerReport checkLayers(const fs::path& srcDir, const std::vector<std::string>& layers,
                        const std::vector<OutsideFolder>& outside) {
    LayerReport report;
    // Position in the bottom-first list. With layers {a, b}, a is 0, b is 1 and an unlisted folder
    // gets 2, which equals none.
    auto rank = [&](const std::string& folder) {
        return static_cast<int>(std::find(layers.begin(), layers.end(), folder) - layers.begin());
    };
    const int none = static_cast<int>(layers.size());
    auto where = [&](const fs::path& file, int line) {
        return fs::relative(file, srcDir).generic_string() + ":" + std::to_string(line) + ": ";
    };

    forEachInclude(srcDir / "platform", [&](const fs::path& file, int line, const std::string& path) {
        if (const std::string to = firstFolder(path); !to.empty() && rank(to) != none)
            report.problems.push_back(where(file, line) + "the engine layer includes game folder " + to);
    });
    for (const std::string& from : layers)
        forEachInclude(srcDir / from, [&](const fs::path& file, int line, const std::string& path) {
            const std::string to = firstFolder(path);
            if (to.empty() || to == from || rank(to) == none) return;
            // Counted before the direction is judged, so an upward include shows up both as an
            // arrow and as a problem.
            ++report.arrows[{from, to}];
            if (rank(to) > rank(from))
                report.problems.push_back(where(file, line) + from + " includes " + to + ", which sits above it");
        });

    // What resolves beside the including file or below src/ is the game's own.
    const fs::path root = fs::absolute(srcDir).parent_path();
    auto shown = [&](const fs::path& p) { return fs::relative(fs::absolute(p), root).generic_string(); };
    auto reachedFrom = [&](const fs::path& dir, const std::vector<fs::path>& forbidden) {
        forEachInclude(dir, [&](const fs::path& file, int line, const std::string& path) {
            // The game's own files win: a name found here is not reported even if a forbidden
            // folder holds the same one.
            if (fs::exists(file.parent_path() / path) || fs::exists(srcDir / path)) return;
            for (const fs::path& other : forbidden)
                if (fs::path reached = reachedIn(other, path); !reached.empty())
                    report.problems.push_back(shown(file) + ":" + std::to_string(line) + ": includes " + path +
                                              " from " + shown(reached) + ", which this program may not hold");
        });
    };
    std::vector<fs::path> all;
    for (const OutsideFolder& o : outside) all.push_back(o.dir);
    reachedFrom(srcDir, all);
    // An outside folder with an empty notFrom can yield no problem.
    for (const OutsideFolder& o : outside) reachedFrom(o.dir, o.notFrom);
    return report;
}

}  // namespace hr::includes
