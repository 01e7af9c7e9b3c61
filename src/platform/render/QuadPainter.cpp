/*
 * Turns rectangles, round shapes and laid-out text into triangles appended to a vertex list the
 * painter does not own. Shapes and glyphs both end in quad, which sends every corner through the
 * current plane, so setPlane has to come before the drawing it is meant for. Text is decoded, cut
 * into lines, then walked glyph by glyph; measuring and drawing share the same scratch buffers and
 * the same line breaking, so each such call overwrites the lines of the one before.
 */
#include "platform/render/QuadPainter.h"

#include <algorithm>
#include <limits>

#include "platform/render/Font.h"

namespace hr {

// The corners run counter-clockwise with y up, and both triangles share the min-max diagonal. All
// six vertices carry the same params, so interpolation leaves them constant across the quad.
void QuadPainter::quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, const float params[4]) {
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        QuadVertex v;
        v.position = place(corners[i]);
        v.uv = uvs[i];
        v.color = color;
        std::copy_n(params, 4, v.params);
        out_.push_back(v);
    }
}

void QuadPainter::shape(Vec2 min, Vec2 max, Color color, QuadKind kind, float radius) {
    // Past this test both half sizes are positive, which std::clamp below needs: its upper bound
    // must not fall under 0.
    if (color.a <= 0 || max.x <= min.x || max.y <= min.y) return;
    float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    // Only Rounded uses the radius passed in. A 100 x 40 box with radius 28 has half sizes 50 and
    // 20, so its radius is cut to 20.
    float r = std::clamp(kind == QuadKind::Rounded ? radius : std::min(hw, hh), 0.0f, std::min(hw, hh));
    const float params[4] = {static_cast<float>(kind), hw, hh, r};
    quad(min, max, {-hw, -hh}, {hw, hh}, color, params);
}

// Kerning counts only between two code points inside the range, the same rule the pen in text
// follows, so the width found here matches what is drawn.
float QuadPainter::advance(const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) const {
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
        w += font_->glyph(cps[i]).advance;
        if (i + 1 < end) w += font_->kerning(cps[i], cps[i + 1]);
    }
    return w * size;
}

// Greedy breaking: with room for three letters, "ab cd" overflows at c, gives the line [0, 2) and
// starts again at 3. The end of the text closes a line too, so an empty list still gives one empty
// line.
void QuadPainter::breakLines(const std::vector<uint32_t>& cps, float size, float maxWidth,
                             std::vector<Line>& lines) const {
    lines.clear();
    size_t begin = 0, lastSpace = SIZE_MAX;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.push_back({begin, i, advance(cps, begin, i, size)});
            begin = i + 1, lastSpace = SIZE_MAX;
            continue;
        }
        if (cps[i] == ' ') lastSpace = i;
        // Asking for i > begin lets a first code point wider than the whole box stay on its line;
        // without it the cut would fall at begin and the loop would never advance.
        if (i > begin && advance(cps, begin, i + 1, size) > maxWidth) {
            size_t cut = lastSpace != SIZE_MAX ? lastSpace : i;  // a long word breaks where it must
            lines.push_back({begin, cut, advance(cps, begin, cut, size)});
            // The space at a cut belongs to neither line, while a cut inside a word loses nothing.
            // Either way begin is at least 1, so begin - 1 cannot wrap.
            begin = lastSpace != SIZE_MAX ? cut + 1 : cut;
            lastSpace = SIZE_MAX;
            i = begin - 1;  // `i` steps to `begin` next
        }
    }
}

Vec2 QuadPainter::measure(std::string_view utf8, float size) const {
    if (!font_) return {};
    std::vector<uint32_t>& cps = scratch_.codepoints;
    std::vector<Line>& lines = scratch_.lines;
    decodeUtf8(utf8, cps);
    float w = 0;
    breakLines(cps, size, std::numeric_limits<float>::infinity(), lines);
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, static_cast<float>(lines.size()) * font_->lineHeight() * size};
}

Vec2 QuadPainter::text(std::string_view utf8, Vec2 boxMin, Vec2 boxMax, const TextStyle& style, bool wrap) {
    if (!font_ || utf8.empty() || style.color.a <= 0 || style.size <= 0) return {};
    std::vector<uint32_t>& cps = scratch_.codepoints;
    std::vector<Line>& lines = scratch_.lines;
    decodeUtf8(utf8, cps);
    float boxWidth = boxMax.x - boxMin.x;
    float maxWidth = wrap && boxWidth > 0 ? boxWidth : std::numeric_limits<float>::infinity();
    breakLines(cps, style.size, maxWidth, lines);

    const float s = style.size, lh = font_->lineHeight() * s;
    const float middle = (boxMin.y + boxMax.y) * 0.5f;
    // Example: three lines, lh 10, s 10, middle 100, ascent 0.8, descent -0.2. The baselines are
    // 107, 97 and 87, and the block spans 115 down to 85, centred on 100.
    const float firstBaseline =
        middle + (static_cast<float>(lines.size()) - 1) * 0.5f * lh - (font_->ascent() + font_->descent()) * 0.5f * s;
    const float params[4] = {static_cast<float>(QuadKind::Text), style.outline * font_->valuePerEm(),
                             font_->edgeValue(), 0};
    float widest = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        // A line wider than the box gives a negative remainder, so centred text sticks out equally
        // on both sides.
        float pen = boxMin.x + (boxWidth - line.width) * style.alignX;
        float baseline = firstBaseline - static_cast<float>(li) * lh;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font_->glyph(cps[i]);
            // A glyph without width adds no quad but still moves the pen.
            if (g.x1 > g.x0)
                quad({pen + g.x0 * s, baseline + g.y0 * s}, {pen + g.x1 * s, baseline + g.y1 * s}, {g.u0, g.v1},
                     {g.u1, g.v0}, style.color, params);
            pen += g.advance * s;
            if (i + 1 < line.end) pen += font_->kerning(cps[i], cps[i + 1]) * s;
        }
    }
    return {widest, static_cast<float>(lines.size()) * lh};
}

}  // namespace hr
