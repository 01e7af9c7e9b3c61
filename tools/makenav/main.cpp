// makenav OUT_DIR: plays the first frames of every level of the scene list and writes the tile
// layers of each one's navigation mesh into OUT_DIR, so that loading a level reads them instead
// of rasterising its ground (platform/navigation/NavLayerStore.h). Old files are removed first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "platform/navigation/NavLayerStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makenav OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".navlayers") std::filesystem::remove(entry.path(), ec);
    hr::NavLayerStore& store = hr::NavLayerStore::shared();
    for (int level = 1;; ++level) {
        hr::CommandLine cmd;
        cmd.mode = hr::CommandLine::Mode::Headless;
        cmd.scene = level;
        hr::GameSession session(cmd);
        hr::StartHooks hooks;
        hooks.progressOpened = [](hr::GameSession& s) { s.engine.services().log.setEcho(false); };
        std::ostringstream err;
        const int code = hr::startGame(session, cmd, err, std::move(hooks));
        if (code == 2 && level > 1) break;  // past the last scene
        // The files in OUT_DIR are made here, not read.
        store.setDirectory({});
        for (int f = 0; f < 2 && code == 0; ++f)
            if (session.frame(err)) break;
        if (!err.str().empty()) {
            std::fprintf(stderr, "makenav: level %d: %s", level, err.str().c_str());
            return 1;
        }
        std::string error;
        if (!store.writeAll(dir, error)) {
            std::fprintf(stderr, "makenav: %s\n", error.c_str());
            return 1;
        }
    }
    std::ofstream(dir / "baked.stamp") << "tile layers of every level\n";
    return 0;
}
