// Writes rectangles, round shapes and text as quads into a FrameData vertex list: the screens
// in canvas pixels (y up) and the world texts on a plane in the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameData.h"

namespace hr {

class Font;

struct TextStyle {
    float size = 48;  // height of an em
    Color color{1, 1, 1, 1};
    float alignX = 0.5f;  // 0 left, 0.5 centre, 1 right
    float outline = 0;    // width of a dark outline, in em
};

class QuadPainter {
public:
    struct Line {
        size_t begin, end;  // code point range
        float width;
    };
    // Room for laying out one text at a time; a painter given one that outlives it allocates
    // nothing for texts it has laid out before.
    struct Scratch {
        std::vector<uint32_t> codepoints;
        std::vector<Line> lines;
    };

    QuadPainter(std::vector<QuadVertex>& out, const Font* font, Scratch* scratch = nullptr)
        : out_(out), font_(font), scratch_(scratch ? *scratch : own_) {}
    QuadPainter(const QuadPainter&) = delete;
    QuadPainter& operator=(const QuadPainter&) = delete;

    // Points of the 2D drawing land at origin + x * axisX + y * axisY (by default the
    // canvas itself).
    void setPlane(Vec3 origin, Vec3 axisX, Vec3 axisY) { origin_ = origin, axisX_ = axisX, axisY_ = axisY; }

    void shape(Vec2 min, Vec2 max, Color color, QuadKind kind, float radius = 0);
    // Lays text out in a box: lines break at '\n' and, when wrap is set, between words that
    // would pass the box's width; the block is centred vertically. Returns the block's size.
    Vec2 text(std::string_view utf8, Vec2 boxMin, Vec2 boxMax, const TextStyle& style, bool wrap = true);
    // Size of the text laid out without a box.
    Vec2 measure(std::string_view utf8, float size) const;

private:
    void breakLines(const std::vector<uint32_t>& cps, float size, float maxWidth, std::vector<Line>& lines) const;
    float advance(const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) const;
    void quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, const float params[4]);
    Vec3 place(Vec2 p) const { return origin_ + axisX_ * p.x + axisY_ * p.y; }

    std::vector<QuadVertex>& out_;
    const Font* font_;
    Vec3 origin_{}, axisX_{1, 0, 0}, axisY_{0, 1, 0};
    Scratch own_;
    Scratch& scratch_;
};

}  // namespace hr
