// checkincludes SRC_DIR FOLDER...: lists the include arrows between the game folders (named
// bottom first) and fails on one that points up or on platform/ including a game folder.
#include <cstdio>

#include "IncludeLayers.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: checkincludes SRC_DIR FOLDER... (game folders, bottom first)\n");
        return 2;
    }
    const std::filesystem::path src = argv[1];
    if (!std::filesystem::is_directory(src)) {
        std::fprintf(stderr, "checkincludes: %s is not a folder\n", argv[1]);
        return 2;
    }
    const hr::includes::LayerReport report = hr::includes::checkLayers(src, {argv + 2, argv + argc});
    for (const auto& [arrow, count] : report.arrows)
        std::printf("%s -> %s (%d)\n", arrow.first.c_str(), arrow.second.c_str(), count);
    for (const std::string& p : report.problems) std::fprintf(stderr, "checkincludes: %s\n", p.c_str());
    return report.problems.empty() ? 0 : 1;
}
