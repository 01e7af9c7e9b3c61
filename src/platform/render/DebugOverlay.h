// The F3 overlay: a few numbers about the last frame in the top-left corner of the screen.
#pragma once

#include <cstddef>

namespace hr {

class Font;
struct FrameData;

struct DebugStats {
    float frameMs = 0;  // smoothed time between frames
    int drawCalls = 0;  // of the previous frame
    size_t objects = 0;
    size_t instances = 0;
    size_t particles = 0;
    size_t tweens = 0;
};

// Adds the overlay to the frame's screen quads, over everything else.
void paintDebugOverlay(const DebugStats& stats, const Font* font, FrameData& frame);

}  // namespace hr
