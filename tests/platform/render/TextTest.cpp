/*
 * Tests text layout, font files and UTF-8 decoding on the CPU, with no window or GL context. The
 * fixture loads the default font, and a QuadPainter turns strings into vertices in a shared list
 * that the layout tests measure. The font file tests save a font, load it again and compare the
 * two, then feed the loader damaged copies. Releasing the atlas is tested apart, since a font can
 * no longer be saved after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Font.h"
#include "platform/render/QuadPainter.h"

namespace hr {
namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Where the default font cannot be loaded, the fixture's tests are skipped. The plain Font
        // and Utf8 tests still run.
        font = Font::load(Font::defaultPath(), error);
        if (!font) GTEST_SKIP() << error;
    }
    std::unique_ptr<Font> font;
    // Painters write into this list and do not empty it between calls, so a test clears it before
    // looking at the next text alone.
    std::vector<QuadVertex> quads;
};

TEST_F(TextTest, LongTextWrapsBetweenWordsInsideItsBox) {
    QuadPainter painter(quads, font.get());
    TextStyle style;
    style.size = 40;
    // The text fits on one line in a box 1000 wide, so one.y is the height of a line and the unit
    // for the checks below.
    Vec2 one = painter.text("Cut the grass", {0, 0}, {1000, 100}, style);
    quads.clear();
    Vec2 wrapped = painter.text("Cut the grass", {0, 0}, {200, 100}, style);
    EXPECT_NEAR(wrapped.y, 2 * one.y, 1e-3f) << "two lines";
    EXPECT_LE(wrapped.x, 200);
    for (const QuadVertex& v : quads) {
        // The 2 units of slack on either side allow for glyph quads that reach slightly past the
        // line's measured width.
        EXPECT_GE(v.position.x, -2);
        EXPECT_LE(v.position.x, 202);
    }
    quads.clear();
    Vec2 forced = painter.text("a\nb\nc", {0, 0}, {1000, 100}, style);
    EXPECT_NEAR(forced.y, 3 * one.y, 1e-3f);
    quads.clear();
    Vec2 noWrap = painter.text("Cut the grass", {0, 0}, {200, 100}, style, false);
    EXPECT_NEAR(noWrap.y, one.y, 1e-3f);
}

TEST_F(TextTest, AlignmentMovesTheLineWithinItsBox) {
    QuadPainter painter(quads, font.get());
    auto leftmost = [&](float align) {
        quads.clear();
        TextStyle style;
        style.alignX = align;
        painter.text("99", {0, 0}, {600, 100}, style);
        float x = 1e9f;
        for (const QuadVertex& v : quads) x = std::min(x, v.position.x);
        return x;
    };
    float left = leftmost(0), centre = leftmost(0.5f), right = leftmost(1);
    EXPECT_LT(left, 10);
    // Centring moves the line by half the free width. In a box of 600 a move of over 200 means the
    // text is narrower than 200, which two digits at the default size must be.
    EXPECT_GT(centre, left + 200);
    EXPECT_GT(right, centre + 200);
}

TEST_F(TextTest, UnknownCharactersStillTakeRoom) {
    QuadPainter painter(quads, font.get());
    EXPECT_GT(painter.measure("\xF0\x9F\x90\x84", 40).x, 5) << "a cow emoji reads as a replacement sign";
    // The bytes C3 A9 are one accented letter, so the first string has three characters. If
    // unknown ones were dropped it would shrink to a lone t, narrower than "et".
    EXPECT_GT(painter.measure("\xC3\xA9t\xC3\xA9", 40).x, painter.measure("et", 40).x);
}

TEST(Font, AMissingFileIsNamedInTheMessage) {
    std::string error;
    EXPECT_FALSE(Font::load("/nonexistent/Hay.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Hay.ttf"), std::string::npos) << error;
    // This file can exist and still hold no font, so it takes a different failure path from the
    // missing one.
    EXPECT_FALSE(Font::load("/etc/hostname", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

// The atlas the build bakes must draw exactly what baking at start drew.
TEST_F(TextTest, ABakedFontReadsBackAsTheFontItWasBakedFrom) {
    // The process id in the name keeps test runs at the same time from overwriting each other's
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("hr-font-" + std::to_string(::getpid()) + ".font")).string();
    std::string error;
    ASSERT_TRUE(font->save(file, error)) << error;
    auto baked = Font::load(file, error);
    ASSERT_TRUE(baked) << error;
    EXPECT_EQ(baked->atlas(), font->atlas());
    EXPECT_EQ(baked->atlasWidth(), font->atlasWidth());
    EXPECT_EQ(baked->atlasHeight(), font->atlasHeight());
    EXPECT_EQ(baked->lineHeight(), font->lineHeight());
    EXPECT_EQ(baked->descent(), font->descent());
    // Counts the pairs with real kerning. Without it, the comparison would also pass if both fonts
    // answered 0 for everything.
    int kerned = 0;
    for (uint32_t l : decodeUtf8("AVTWYaoe.,\xE2\x82\xAC?\xEF\xBF\xBD\xF0\x9F\x90\x84"))
        for (uint32_t r : decodeUtf8("AVTWYaoe.,7")) {
            EXPECT_EQ(baked->kerning(l, r), font->kerning(l, r)) << l << " " << r;
            kerned += font->kerning(l, r) != 0;
        }
    EXPECT_GT(kerned, 0) << "the sample has kerned pairs";
    // Goes through all 65,536 code points below 0x10000, whether or not the font has a glyph for
    // them, so the fallback has to survive the round trip too.
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        const Glyph &a = baked->glyph(cp), &b = font->glyph(cp);
        ASSERT_TRUE(a.u0 == b.u0 && a.v1 == b.v1 && a.x0 == b.x0 && a.y1 == b.y1 && a.advance == b.advance) << cp;
    }

    // A damaged file is refused with its name, whatever part of it is wrong.
    std::ifstream in(file, std::ios::binary);
    // The good content is kept in memory, because each damaged version is written over the same
    // file.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto damaged = [&](std::string content) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before load() opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return Font::load(file, error);
    };
    std::string hugeCount = bytes;
    // Byte 23 is the last of the fourth four-byte number after the first 8 bytes. With the low
    // byte stored first, the count becomes at least 0x7F000000, far more than the file can hold.
    hugeCount[8 + 3 * 4 + 3] = '\x7f';  // the glyph count
    // The four cases are a file cut off after 20 bytes, one a byte short, one a byte too long, and
    // one of the right length with an impossible count.
    for (const std::string& broken : {bytes.substr(0, 20), bytes.substr(0, bytes.size() - 1), bytes + "x", hugeCount}) {
        // Cleared each time, since the message from the case before would satisfy both searches
        // below.
        error.clear();
        EXPECT_FALSE(damaged(broken)) << broken.size();
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

// Once the window holds the atlas as a texture the font lets its pixels go; a save then would
// write a font without them, so it is refused and no file is left.
TEST_F(TextTest, AFontWhoseAtlasWasReleasedKeepsItsGlyphsAndRefusesToSave) {
    // A copy, not a reference, so the later comparison does not read the same glyph twice.
    const Glyph before = font->glyph('A');
    font->releaseAtlas();
    EXPECT_TRUE(font->atlas().empty());
    EXPECT_EQ(font->glyph('A').advance, before.advance);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("hr-released-" + std::to_string(::getpid()) + ".font");
    std::string error;
    EXPECT_FALSE(font->save(file.string(), error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. E2 82 AC gives 0x2000 + 0x80 +
    // 0x2C, or 0x20AC.
    EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
    EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD})) << "cut short";
    EXPECT_EQ(decodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
    // Only the lead byte is replaced. The x after it is not a continuation byte, so it must be
    // decoded by itself and not swallowed.
    EXPECT_EQ(decodeUtf8("\xC3x"), (std::vector<uint32_t>{0xFFFD, 'x'})) << "a lead byte without its follower";
}

}  // namespace
}  // namespace hr
