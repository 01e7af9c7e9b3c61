#include "autoplay/FieldPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace hr {

namespace {

constexpr float kFireCost = 40;     // a step near fire, against 1 for a step on open ground
constexpr float kLookAhead = 1.5f;  // how far along the way the vehicle aims
constexpr float kMargin = 3;        // the grid reaches this far past the ends of the way

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

// The distance from `p` to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float l = squared(ab);
    const float t = l > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).length();
}

}  // namespace

Vec2 FieldPath::plan(Vec2 from, Vec2 to, const std::vector<Vec2>& fire) {
    bool clear = true;
    for (Vec2 f : fire) clear = clear && segmentDistance(f, from, to) >= kClearance;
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
    const int reach = static_cast<int>(std::ceil(kClearance / kCell));
    for (Vec2 f : fire) {
        if (f.x < low.x - kClearance || f.x > high.x + kClearance || f.y < low.y - kClearance ||
            f.y > high.y + kClearance)
            continue;
        const int fc = cellOf(f), fx = fc % w, fy = fc / w;
        for (int y = std::max(0, fy - reach); y <= std::min(h - 1, fy + reach); ++y)
            for (int x = std::max(0, fx - reach); x <= std::min(w - 1, fx + reach); ++x)
                if (squared(centre(y * w + x) - f) < kClearance * kClearance) cost_[y * w + x] = kFireCost;
    }

    // A* over eight neighbours.
    const int start = cellOf(from), goal = cellOf(to);
    best_.assign(cells, std::numeric_limits<float>::max());
    came_.assign(cells, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best_[start] = 0;
    open.push({0, start});
    const Vec2 goalAt = centre(goal);
    while (!open.empty()) {
        const auto [f, c] = open.top();
        open.pop();
        if (c == goal) break;
        if (f > best_[c] + (centre(c) - goalAt).length() + 1e-3f) continue;
        const int cx = c % w, cy = c / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int n = ny * w + nx;
                const float step = (dx && dy ? 1.4142f : 1.0f) * kCell * cost_[n];
                if (best_[c] + step >= best_[n]) continue;
                best_[n] = best_[c] + step;
                came_[n] = c;
                open.push({best_[n] + (centre(n) - goalAt).length(), n});
            }
    }
    if (came_[goal] < 0) return to;
    // Walk back from the goal to the first cell at least kLookAhead from the start.
    int aim = goal;
    for (int c = goal; c != start && c >= 0; c = came_[c])
        if ((centre(c) - from).length() >= kLookAhead) aim = c;
    return aim == goal ? to : centre(aim);
}

}  // namespace hr
