#include "autoplay/FieldPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hr {

namespace {

constexpr float kFireCost = 40;    // a step near fire, against 1 for a step on open ground
constexpr float kNearFire = 0.6f;  // and a little beyond, where the vehicle's nose may touch it
constexpr float kNearFireCost = 4;
constexpr float kSolidCost = 200;   // a step into something solid
constexpr float kLookAhead = 1.5f;  // how far along the way the vehicle aims
constexpr float kMargin = 5;        // the grid reaches this far past the ends of the way

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

// The distance from `p` to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float l = squared(ab);
    const float t = l > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).length();
}

bool crosses(const Footprint& f, Vec2 from, Vec2 to) {
    const float length = (to - from).length();
    // Samples lie at most 0.25 apart: a length of 3 gives 13 steps, so 14 points. The added 1
    // keeps steps above zero when both ends coincide.
    const int steps = static_cast<int>(length / (FieldPath::kCell * 0.5f)) + 1;
    for (int i = 0; i <= steps; ++i)
        if (f.contains(from + (to - from) * (static_cast<float>(i) / steps), FieldPath::kHalfWidth)) return true;
    return false;
}

}  // namespace

Vec2 FieldPath::plan(Vec2 from, Vec2 to, const std::vector<Vec2>& fire, const std::vector<Footprint>& solid) {
    bool clear = true;
    for (Vec2 f : fire) clear = clear && segmentDistance(f, from, to) >= kClearance + kNearFire;
    for (const Footprint& s : solid) clear = clear && !crosses(s, from, to);
    if (clear) return to;

    const Vec2 low{std::min(from.x, to.x) - kMargin, std::min(from.y, to.y) - kMargin};
    const Vec2 high{std::max(from.x, to.x) + kMargin, std::max(from.y, to.y) + kMargin};
    const int w = static_cast<int>((high.x - low.x) / kCell) + 1, h = static_cast<int>((high.y - low.y) / kCell) + 1;
    const int cells = w * h;
    auto cellOf = [&](Vec2 p) {
        const int x = std::clamp(static_cast<int>((p.x - low.x) / kCell), 0, w - 1);
        const int y = std::clamp(static_cast<int>((p.y - low.y) / kCell), 0, h - 1);
        return y * w + x;
    };
    auto centre = [&](int c) { return Vec2{low.x + (c % w + 0.5f) * kCell, low.y + (c / w + 0.5f) * kCell}; };

    cost_.assign(cells, 1);
    const float wide = kClearance + kNearFire;
    const int reach = static_cast<int>(std::ceil(wide / kCell));
    for (Vec2 f : fire) {
        if (f.x < low.x - wide || f.x > high.x + wide || f.y < low.y - wide || f.y > high.y + wide) continue;
        const int fc = cellOf(f), fx = fc % w, fy = fc / w;
        for (int y = std::max(0, fy - reach); y <= std::min(h - 1, fy + reach); ++y)
            for (int x = std::max(0, fx - reach); x <= std::min(w - 1, fx + reach); ++x) {
                const float d2 = squared(centre(y * w + x) - f);
                float& cost = cost_[y * w + x];
                if (d2 < kClearance * kClearance)
                    cost = kFireCost;
                else if (d2 < wide * wide)
                    cost = std::max(cost, kNearFireCost);
            }
    }

    for (const Footprint& s : solid) {
        const float rx = std::abs(s.u.x) * s.half.x + std::abs(s.v.x) * s.half.y + kHalfWidth;
        const float ry = std::abs(s.u.y) * s.half.x + std::abs(s.v.y) * s.half.y + kHalfWidth;
        if (s.centre.x + rx < low.x || s.centre.x - rx > high.x || s.centre.y + ry < low.y || s.centre.y - ry > high.y)
            continue;
        const int c0 = cellOf(s.centre - Vec2{rx, ry}), c1 = cellOf(s.centre + Vec2{rx, ry});
        for (int y = c0 / w; y <= c1 / w; ++y)
            for (int x = c0 % w; x <= c1 % w; ++x)
                if (s.contains(centre(y * w + x), kHalfWidth)) cost_[y * w + x] = kSolidCost;
    }

    // A* over eight neighbours.
    const int start = cellOf(from), goal = cellOf(to);
    best_.assign(cells, std::numeric_limits<float>::max());
    came_.assign(cells, -1);
    // The open list is a heap kept in a member, so that a plan each frame allocates nothing.
    const auto later = std::greater<OpenEntry>();
    open_.clear();
    best_[start] = 0;
    open_.push_back({0, start});
    const Vec2 goalAt = centre(goal);
    // Cell centres from the column and row, the same sums centre() makes.
    auto centreAt = [&](int x, int y) { return Vec2{low.x + (x + 0.5f) * kCell, low.y + (y + 0.5f) * kCell}; };
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const auto [f, c] = open_.back();
        open_.pop_back();
        if (c == goal) break;
        const int cx = c % w, cy = c / w;
        if (f > best_[c] + (centreAt(cx, cy) - goalAt).length() + 1e-3f) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int n = ny * w + nx;
                const float step = (dx && dy ? 1.4142f : 1.0f) * kCell * cost_[n];
                if (best_[c] + step >= best_[n]) continue;
                best_[n] = best_[c] + step;
                came_[n] = c;
                open_.push_back({best_[n] + (centreAt(nx, ny) - goalAt).length(), n});
                std::push_heap(open_.begin(), open_.end(), later);
            }
    }
    if (came_[goal] < 0) return to;
    // Aim at the farthest cell of the way, at most kLookAhead along it, that a straight line
    // reaches over cells no dearer than the one the vehicle stands on.
    way_.clear();
    for (int c = goal; c != start && c >= 0; c = came_[c]) way_.push_back(c);
    std::reverse(way_.begin(), way_.end());
    const float dearest = cost_[start];
    auto straight = [&](Vec2 a, Vec2 b) {
        const int steps = static_cast<int>((b - a).length() / (kCell * 0.5f)) + 1;
        for (int i = 1; i <= steps; ++i)
            if (cost_[cellOf(a + (b - a) * (static_cast<float>(i) / steps))] > dearest) return false;
        return true;
    };
    int aim = -1;
    float along = 0;
    Vec2 last = from;
    for (int c : way_) {
        along += (centre(c) - last).length();
        last = centre(c);
        if (aim >= 0 && (along > kLookAhead || !straight(from, centre(c)))) break;
        aim = c;
    }
    return aim < 0 || aim == goal ? to : centre(aim);
}

}  // namespace hr
