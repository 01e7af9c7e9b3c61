// makefont OUT_FILE [FONT.ttf]: bakes the game's font (Font::defaultPath() unless named) into
// the atlas file the game reads at start, so that no start-up spends its time baking glyphs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/Font.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: makefont OUT_FILE [FONT.ttf]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string source = argc == 3 ? argv[2] : hr::Font::defaultPath();
    std::string error;
    auto font = hr::Font::load(source, error);
    // Written beside and renamed, so that an interrupted build leaves no half a font.
    const std::filesystem::path part = out.string() + ".part";
    std::error_code ec;
    if (font) std::filesystem::create_directories(out.parent_path(), ec);
    if (!font || !font->save(part.string(), error)) {
        std::fprintf(stderr, "makefont: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::rename(part, out, ec);
    if (ec) {
        std::fprintf(stderr, "makefont: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
