#include "platform/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace hr {

namespace {

// Printable ASCII, Latin-1 and a few signs a game screen uses.
std::vector<uint32_t> bakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x20AC, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0xFFFD})
        cps.push_back(c);
    return cps;
}

struct Bitmap {
    uint32_t codepoint;
    int w, h, xoff, yoff;
    unsigned char* data;
};

}  // namespace

std::string Font::defaultPath() {
    if (const char* env = std::getenv("HR_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font " + path + ": cannot be read (the package fonts-dejavu-core provides it; HR_FONT names another)";
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->fontFile_.assign(std::istreambuf_iterator<char>(in), {});
    auto info = std::make_shared<stbtt_fontinfo>();
    const unsigned char* data = font->fontFile_.data();
    if (font->fontFile_.size() < 12 || !stbtt_InitFont(info.get(), data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "font " + path + ": not a TrueType font";
        return nullptr;
    }
    font->info_ = info;
    const float scale = stbtt_ScaleForMappingEmToPixels(info.get(), kBakeSize);
    font->scale_ = scale;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    const float perEm = scale / kBakeSize;
    font->ascent_ = ascent * perEm;
    font->descent_ = descent * perEm;
    font->lineHeight_ = (ascent - descent + gap) * perEm;

    std::vector<Bitmap> bitmaps;
    for (uint32_t cp : bakedCodepoints()) {
        if (cp != ' ' && stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp)) == 0) continue;
        Bitmap b{cp, 0, 0, 0, 0, nullptr};
        b.data = stbtt_GetCodepointSDF(info.get(), scale, static_cast<int>(cp), kPadding,
                                       static_cast<unsigned char>(kEdge), kDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        bitmaps.push_back(b);
    }

    // Shelf packing, tallest first, into a 1024-wide atlas.
    const int width = 1024;
    std::vector<size_t> order(bitmaps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(bitmaps.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Bitmap& b = bitmaps[i];
        if (x + b.w + 1 > width) x = 1, y += shelf + 1, shelf = 0;
        places[i] = {x, y};
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    int height = 64;
    while (height < y + shelf + 1) height *= 2;
    font->width_ = width;
    font->height_ = height;
    font->pixels_.assign(static_cast<size_t>(width) * height, 0);

    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const Place& p = places[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.data + row * b.w, b.w, font->pixels_.begin() + (p.y + row) * width + p.x);
        int advance, lsb;
        stbtt_GetCodepointHMetrics(info.get(), static_cast<int>(b.codepoint), &advance, &lsb);
        Glyph g;
        g.advance = advance * perEm;
        if (b.data) {
            g.u0 = static_cast<float>(p.x) / width, g.v0 = static_cast<float>(p.y) / height;
            g.u1 = static_cast<float>(p.x + b.w) / width, g.v1 = static_cast<float>(p.y + b.h) / height;
            g.x0 = b.xoff / kBakeSize, g.x1 = (b.xoff + b.w) / kBakeSize;
            g.y1 = -b.yoff / kBakeSize, g.y0 = -(b.yoff + b.h) / kBakeSize;
        }
        font->glyphs_[b.codepoint] = g;
        stbtt_FreeSDF(b.data, nullptr);
    }
    if (auto q = font->glyphs_.find('?'); q != font->glyphs_.end()) font->fallback_ = q->second;
    return font;
}

const Glyph& Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    if (!info) return 0;
    return stbtt_GetCodepointKernAdvance(info, static_cast<int>(left), static_cast<int>(right)) * scale_ / kBakeSize;
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = byte(i);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) {  // unknown lead byte or cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
}

}  // namespace hr
