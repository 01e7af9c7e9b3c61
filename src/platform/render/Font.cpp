/*
 * Loads a font into a signed-distance atlas with glyph boxes and kerning, saves that result, and
 * decodes UTF-8 into the code points by which glyphs are looked up. load() takes in the whole file
 * and looks at its first bytes: what save() wrote goes to read(), which checks the sizes and
 * copies the tables, and anything else goes to bake(), which rasterises it with stb_truetype. Both
 * paths fill the same tables, with lengths in em units, before load() returns. After that a font
 * is only queried, saved or relieved of its pixels.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    // U+FFFD is in the list because decodeUtf8() puts it in place of broken bytes; a font that
    // lacks it shows the fallback glyph there.
    for (uint32_t c : {0x20AC, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0xFFFD})
        cps.push_back(c);
    return cps;
}

// One glyph's distance field between rasterising and packing. stb_truetype allocates `data`, and
// bake() frees it once the pixels are in the atlas. A glyph without an outline, such as the space,
// keeps a null pointer and a zero size.
struct Bitmap {
    uint32_t codepoint;
    int w, h, xoff, yoff;
    unsigned char* data;
};

}  // namespace

std::string Font::defaultPath() {
    // An HR_FONT that is set but empty counts as unset.
    if (const char* env = std::getenv("HR_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

namespace {

// A baked font file: the header, the glyphs, the kerning pairs, then the atlas's rows.
constexpr char kMagic[8] = {'H', 'R', 'F', 'O', 'N', 'T', '1', '\n'};
// Checked before anything is sized from the header, so a damaged count cannot ask for a huge
// allocation.
constexpr uint32_t kMostGlyphs = 1 << 16, kMostPairs = 1 << 20, kLargestAtlas = 8192;

// These three structs go to disk as raw memory, so changing a field here or in Glyph changes the
// file format, and fonts baked earlier no longer match. All members are four bytes wide or plain
// chars, which leaves no padding with undefined bytes in the output.
struct FileHeader {
    char magic[8];
    float ascent, descent, lineHeight;
    uint32_t glyphs, pairs, width, height;
};
struct FileGlyph {
    uint32_t codepoint;
    Glyph glyph;
};
struct FilePair {
    uint32_t left, right;
    float value;
};

// The left code point fills the upper half: 'A' (0x41) before 'V' (0x56) gives 0x4100000056.
// Sorting by key therefore sorts by left, then by right.
uint64_t pairKey(uint32_t left, uint32_t right) { return static_cast<uint64_t>(left) << 32 | right; }

// Appends the value's bytes as they lie in memory, so T must be trivially copyable and the file
// has the byte order of the machine that wrote it.
template <class T>
void put(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font " + path + ": cannot be read (the package fonts-dejavu-core provides it; HR_FONT names another)";
        return nullptr;
    }
    std::vector<uint8_t> file(std::istreambuf_iterator<char>(in), {});
    // The size test comes first because std::equal would otherwise run past the end of a very
    // short file.
    if (file.size() >= sizeof(kMagic) && std::equal(kMagic, kMagic + sizeof(kMagic), file.begin()))
        return read(file, path, error);
    return bake(file, path, error);
}

std::unique_ptr<Font> Font::read(const std::vector<uint8_t>& file, const std::string& path, std::string& error) {
    FileHeader h;
    auto damaged = [&](const std::string& why) {
        error = "font " + path + ": damaged baked font (" + why + "); the build's makefont writes it again";
        return nullptr;
    };
    if (file.size() < sizeof h) return damaged("shorter than its header");
    // Copied rather than cast, since a position inside a byte vector need not be aligned for the
    // struct; the loops below do the same.
    std::memcpy(&h, file.data(), sizeof h);
    if (h.glyphs > kMostGlyphs || h.pairs > kMostPairs || h.width > kLargestAtlas || h.height > kLargestAtlas)
        return damaged(std::to_string(h.glyphs) + " glyphs, " + std::to_string(h.pairs) + " kerning pairs, a " +
                       std::to_string(h.width) + " x " + std::to_string(h.height) + " atlas");
    // The size must match exactly, which is what lets the loops below advance without bounds
    // checks. One glyph, no pairs and a 4 x 4 atlas come to 36 + 40 + 16 = 92 bytes.
    const size_t size =
        sizeof h + h.glyphs * sizeof(FileGlyph) + h.pairs * sizeof(FilePair) + static_cast<size_t>(h.width) * h.height;
    if (file.size() != size)
        return damaged(std::to_string(file.size()) + " bytes where its header asks for " + std::to_string(size));
    auto font = std::make_unique<Font>();
    font->ascent_ = h.ascent, font->descent_ = h.descent, font->lineHeight_ = h.lineHeight;
    font->width_ = static_cast<int>(h.width), font->height_ = static_cast<int>(h.height);
    const uint8_t* at = file.data() + sizeof h;
    font->glyphs_.reserve(h.glyphs);
    for (uint32_t i = 0; i < h.glyphs; ++i, at += sizeof(FileGlyph)) {
        FileGlyph g;
        std::memcpy(&g, at, sizeof g);
        font->glyphs_[g.codepoint] = g.glyph;
    }
    font->kerning_.reserve(h.pairs);
    for (uint32_t i = 0; i < h.pairs; ++i, at += sizeof(FilePair)) {
        FilePair p;
        std::memcpy(&p, at, sizeof p);
        font->kerning_[pairKey(p.left, p.right)] = p.value;
    }
    // Both loops have moved `at` to the first atlas byte, and the size check guarantees that width
    // times height bytes remain.
    font->pixels_.assign(at, file.data() + file.size());
    if (auto q = font->glyphs_.find('?'); q != font->glyphs_.end()) font->fallback_ = q->second;
    return font;
}

bool Font::save(const std::string& path, std::string& error) const {
    // releaseAtlas() empties the pixels but leaves width_ and height_, so a released atlas shows
    // up here as a mismatch.
    if (pixels_.size() != static_cast<size_t>(width_) * height_) {
        error = "font " + path + ": not written, its atlas was released once it was drawn with";
        return false;
    }
    std::vector<uint8_t> out;
    FileHeader h;
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.ascent = ascent_, h.descent = descent_, h.lineHeight = lineHeight_;
    h.glyphs = static_cast<uint32_t>(glyphs_.size()), h.pairs = static_cast<uint32_t>(kerning_.size());
    h.width = static_cast<uint32_t>(width_), h.height = static_cast<uint32_t>(height_);
    put(out, h);
    // Sorted, so that the same font always makes the same file.
    std::vector<FileGlyph> glyphs;
    for (const auto& [cp, g] : glyphs_) glyphs.push_back({cp, g});
    std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.codepoint < b.codepoint; });
    for (const FileGlyph& g : glyphs) put(out, g);
    std::vector<std::pair<uint64_t, float>> pairs(kerning_.begin(), kerning_.end());
    std::sort(pairs.begin(), pairs.end());
    // Undoes pairKey(): the shift yields the left code point, and the narrowing cast keeps the
    // lower half, the right one.
    for (auto [key, value] : pairs)
        put(out, FilePair{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), value});
    out.insert(out.end(), pixels_.begin(), pixels_.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // covers opening, writing and flushing.
    if (!file.flush()) {
        error = "font " + path + ": cannot be written";
        return false;
    }
    return true;
}

std::unique_ptr<Font> Font::bake(const std::vector<uint8_t>& file, const std::string& path, std::string& error) {
    auto font = std::make_unique<Font>();
    stbtt_fontinfo fontInfo;
    stbtt_fontinfo* info = &fontInfo;  // the file stays the caller's while this bakes
    const unsigned char* data = file.data();
    if (file.size() < 12 || !stbtt_InitFont(info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "font " + path + ": not a TrueType font";
        return nullptr;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(info, kBakeSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // Turns font units into ems. With 2048 units per em, scale is 48 / 2048 and perEm is 1 / 2048,
    // so an advance of 1024 becomes 0.5 em.
    const float perEm = scale / kBakeSize;
    font->ascent_ = ascent * perEm;
    font->descent_ = descent * perEm;
    font->lineHeight_ = (ascent - descent + gap) * perEm;

    std::vector<Bitmap> bitmaps;
    for (uint32_t cp : bakedCodepoints()) {
        // Index 0 is the font's own missing-glyph shape. Skipping it keeps the code point out of
        // the table, so that glyph() answers with the fallback instead.
        if (cp != ' ' && stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
        Bitmap b{cp, 0, 0, 0, 0, nullptr};
        // Values fall by 20 per pixel from 160 at the edge, so they reach 0 after 8 pixels, just
        // the padding. Change one of the three constants and the others need to follow, or the
        // field is cut off at the box.
        b.data = stbtt_GetCodepointSDF(info, scale, static_cast<int>(cp), kPadding, static_cast<unsigned char>(kEdge),
                                       kDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        bitmaps.push_back(b);
    }
    // Shelf packing, tallest first, into a 1024-wide atlas.
    const int width = 1024;
    std::vector<size_t> order(bitmaps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted rather than bitmaps, so places[i] still belongs to bitmaps[i]. With the
    // tallest first, the first glyph on a shelf sets its height.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(bitmaps.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // Starts a new shelf when the glyph and its one-pixel gap no longer fit. The gap keeps
        // neighbouring glyphs from touching, which would mix them when the texture is filtered.
        if (x + b.w + 1 > width) x = 1, y += shelf + 1, shelf = 0;
        places[i] = {x, y};
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    // Doubles until the last shelf and its gap fit: a bottom of 251 goes from 64 through 128 to
    // 256.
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
        stbtt_GetCodepointHMetrics(info, static_cast<int>(b.codepoint), &advance, &lsb);
        Glyph g;
        g.advance = advance * perEm;
        // Without a bitmap the box stays zero and only the advance counts, as for a space.
        // Otherwise y is flipped, because stb_truetype measures downwards: yoff -40 with height 50
        // gives y1 = 40/48 and y0 = -10/48.
        if (b.data) {
            g.u0 = static_cast<float>(p.x) / width, g.v0 = static_cast<float>(p.y) / height;
            g.u1 = static_cast<float>(p.x + b.w) / width, g.v1 = static_cast<float>(p.y + b.h) / height;
            g.x0 = b.xoff / kBakeSize, g.x1 = (b.xoff + b.w) / kBakeSize;
            g.y1 = -b.yoff / kBakeSize, g.y0 = -(b.yoff + b.h) / kBakeSize;
        }
        font->glyphs_[b.codepoint] = g;
        stbtt_FreeSDF(b.data, nullptr);
    }
    // Tries each ordered pair of baked glyphs, up to 201 x 201 lookups, and stores only nonzero
    // values; kerning() reads a missing pair as 0.
    for (const Bitmap& l : bitmaps)
        for (const Bitmap& r : bitmaps)
            if (int k =
                    stbtt_GetCodepointKernAdvance(info, static_cast<int>(l.codepoint), static_cast<int>(r.codepoint)))
                font->kerning_[pairKey(l.codepoint, r.codepoint)] = k * scale / kBakeSize;
    if (auto q = font->glyphs_.find('?'); q != font->glyphs_.end()) font->fallback_ = q->second;
    return font;
}

// The reference points into the font and lives as long as it does. If the font has no '?' either,
// the fallback is an empty glyph with no advance.
const Glyph& Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    auto it = kerning_.find(pairKey(left, right));
    return it != kerning_.end() ? it->second : 0;
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    // A code point takes at least one byte, so the byte count is always enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = byte(i);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For ASCII the right side is one larger, so the last byte of the text still passes. A
        // two-byte lead in that position has i + 1 equal to the size and counts as cut short.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) {  // unknown lead byte or cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
        // extra bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad continuation byte only the lead is consumed, so a valid character that
        // begins right behind it is still decoded.
        i += ok ? extra + 1 : 1;
    }
}

}  // namespace hr
