// A TrueType font baked into a signed-distance atlas, so one small texture draws crisp text at
// every size. The game's font is baked at build time (tools/makefont) and only read at start;
// a TrueType file is baked when it is loaded. Device-free: the renderer uploads atlas() as a
// one-channel texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hr {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box around the pen position in em units, y up
    float advance = 0;                     // em units
};

class Font {
public:
    // The bold face of fonts-dejavu-core, or the file named by HR_FONT.
    static std::string defaultPath();
    // A baked font (save()) or a TrueType file, baked now. Null with a message naming the file
    // when it cannot be read, is damaged or is no font.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
    // Writes the baked font; false with a message when the file cannot be written.
    bool save(const std::string& path, std::string& error) const;

    // The glyph of a code point, or of '?' when the font has none.
    const Glyph& glyph(uint32_t codepoint) const;
    float kerning(uint32_t left, uint32_t right) const;  // em units
    float ascent() const { return ascent_; }             // em units above the baseline
    float descent() const { return descent_; }           // em units below it (negative)
    float lineHeight() const { return lineHeight_; }

    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    const std::vector<uint8_t>& atlas() const { return pixels_; }
    // Frees the atlas's pixels once the renderer holds them as a texture; the glyphs stay.
    // A font without them cannot be saved.
    void releaseAtlas() { std::vector<uint8_t>().swap(pixels_); }
    // Atlas value of a glyph's edge, and how much the value drops per em outwards.
    float edgeValue() const { return kEdge / 255.0f; }
    float valuePerEm() const { return kDistanceScale * kBakeSize / 255.0f; }

private:
    static constexpr float kBakeSize = 48;       // atlas pixels per em
    static constexpr int kPadding = 8;           // atlas pixels of distance around each glyph
    static constexpr float kEdge = 160;          // leaves room outside the edge for outlines
    static constexpr float kDistanceScale = 20;  // value per atlas pixel

    static std::unique_ptr<Font> bake(const std::vector<uint8_t>& file, const std::string& path, std::string& error);
    static std::unique_ptr<Font> read(const std::vector<uint8_t>& file, const std::string& path, std::string& error);

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;  // (left << 32 | right), pairs of baked glyphs only
    Glyph fallback_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.2f;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Decodes UTF-8; a broken byte reads as U+FFFD. The second form fills `out`, keeping its
// storage from one text to the next.
std::vector<uint32_t> decodeUtf8(std::string_view text);
void decodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace hr
