// Where the portrait picture sits in a window of any shape: as large as fits, centred, with
// bars on the other sides (the desktop window), or grown to the window's shape so that it
// fills it (the page); and how window points map to canvas points.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace hr {

// Pixels with the origin at the window's top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(PixelRect, PixelRect) = default;
};

inline PixelRect letterbox(int windowWidth, int windowHeight, Vec2 aspect) {
    if (windowWidth <= 0 || windowHeight <= 0 || aspect.x <= 0 || aspect.y <= 0) return {};
    float scale = std::min(windowWidth / aspect.x, windowHeight / aspect.y);
    int w = std::max(1, static_cast<int>(std::lround(aspect.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(aspect.y * scale)));
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// The canvas of the window's shape that holds `aspect` whole: as wide and taller, or as high
// and wider.
inline Vec2 fillingCanvas(int windowWidth, int windowHeight, Vec2 aspect) {
    if (windowWidth <= 0 || windowHeight <= 0) return aspect;
    float shape = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    return shape < aspect.x / aspect.y ? Vec2{aspect.x, aspect.x / shape} : Vec2{aspect.y * shape, aspect.y};
}

// A window point (y down) in canvas pixels (y up). Points on the bars fall outside the canvas.
inline Vec2 windowToCanvas(Vec2 point, PixelRect picture, Vec2 canvas) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    float u = (point.x - static_cast<float>(picture.x)) / static_cast<float>(picture.width);
    float v = (point.y - static_cast<float>(picture.y)) / static_cast<float>(picture.height);
    return {u * canvas.x, (1 - v) * canvas.y};
}

}  // namespace hr
