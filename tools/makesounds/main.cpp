// makesounds OUT_DIR: synthesises every clip of game/GameClips.h into OUT_DIR/<name>.wav.
// The build runs it; nothing is downloaded and the same sources give the same bytes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Recipes.h"
#include "game/GameClips.h"
#include "platform/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesounds OUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "makesounds: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const hr::ClipInfo& clip : hr::gameClips()) {
        std::string name(clip.name);
        auto samples = makesounds::synthesise(clip, hr::kClipSampleRate);
        if (!samples) {
            std::fprintf(stderr, "makesounds: no recipe for clip \"%s\"\n", name.c_str());
            return 1;
        }
        std::string error;
        if (!hr::writeWav(dir / (name + ".wav"), *samples, hr::kClipSampleRate, error)) {
            std::fprintf(stderr, "makesounds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
