// checkincludes SRC_DIR FOLDER... [--outside=DIR[:NOT_FROM]...]: lists the include arrows
// between the game folders (named bottom first) and fails on one that points up, on platform/
// including a game folder, on the game including a file of an outside folder (bench/, tools/),
// and on an outside folder including a file of one it names after a colon.
#include <cstdio>
#include <string_view>

#include "IncludeLayers.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: checkincludes SRC_DIR FOLDER... [--outside=DIR[:NOT_FROM]...] (game folders, bottom "
                     "first)\n");
        return 2;
    }
    const std::filesystem::path src = argv[1];
    if (!std::filesystem::is_directory(src)) {
        std::fprintf(stderr, "checkincludes: %s is not a folder\n", argv[1]);
        return 2;
    }
    std::vector<std::string> layers;
    std::vector<hr::includes::OutsideFolder> outside;
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.rfind("--outside=", 0) != 0) {
            layers.emplace_back(a);
            continue;
        }
        a.remove_prefix(10);
        hr::includes::OutsideFolder folder;
        const size_t colon = a.find(':');
        folder.dir = std::string(a.substr(0, colon));
        for (size_t at = colon; at != std::string_view::npos;) {
            const size_t next = a.find(':', at + 1);
            folder.notFrom.emplace_back(std::string(a.substr(at + 1, next - at - 1)));
            at = next;
        }
        outside.push_back(std::move(folder));
    }
    const hr::includes::LayerReport report = hr::includes::checkLayers(src, layers, outside);
    for (const auto& [arrow, count] : report.arrows)
        std::printf("%s -> %s (%d)\n", arrow.first.c_str(), arrow.second.c_str(), count);
    for (const std::string& p : report.problems) std::fprintf(stderr, "checkincludes: %s\n", p.c_str());
    return report.problems.empty() ? 0 : 1;
}
