// Paints the home-screen icon of the phone page: a hay bale on a cut field under the sky,
// full-bleed so that a launcher may mask it to any shape.
// Usage: hr_makeicon OUT.png SIZE
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The colour at (x, y) in a unit square, y down.
Rgb paint(float x, float y) {
    const Rgb skyTop{0.35f, 0.62f, 0.92f}, skyLow{0.72f, 0.86f, 0.97f};
    const Rgb grass{0.36f, 0.66f, 0.22f}, cut{0.62f, 0.78f, 0.30f};
    const Rgb hay{0.96f, 0.80f, 0.30f}, hayDark{0.78f, 0.56f, 0.16f};
    const float horizon = 0.56f;
    Rgb c = y < horizon ? mix(skyTop, skyLow, y / horizon) : grass;
    // Rows of cut grass running to the horizon.
    if (y >= horizon) {
        float depth = (y - horizon) / (1 - horizon);
        float lane = (x - 0.5f) / std::max(depth, 0.05f);
        if (depth > 0.08f && std::fmod(std::fabs(lane) + 0.25f, 1.0f) < 0.5f) c = cut;
    }
    // The bale, a roll seen end-on, with its wound rings.
    const float cx = 0.5f, cy = 0.6f, radius = 0.27f;
    float d = std::hypot(x - cx, y - cy);
    if (d < radius) {
        c = hay;
        if (std::fmod(d / radius * 4.0f, 1.0f) > 0.78f) c = hayDark;
        if (d > radius * 0.93f) c = hayDark;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hr_makeicon OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "hr_makeicon: SIZE must be 16..4096, not \"%s\"\n", argv[2]);
        return 2;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const int samples = 3;  // per axis, for smooth edges
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    Rgb c = paint((px + (sx + 0.5f) / samples) / size, (py + (sy + 0.5f) / samples) / size);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            const float n = samples * samples;
            out[0] = static_cast<uint8_t>(std::lround(sum.r / n * 255));
            out[1] = static_cast<uint8_t>(std::lround(sum.g / n * 255));
            out[2] = static_cast<uint8_t>(std::lround(sum.b / n * 255));
            out[3] = 255;
        }
    if (!stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "hr_makeicon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
