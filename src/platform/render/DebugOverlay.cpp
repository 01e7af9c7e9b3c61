/*
 * Formats the frame's statistics into four lines of text and paints them over a translucent panel.
 * Positions are measured down from the canvas's top edge, with y pointing up.
 */
#include "platform/render/DebugOverlay.h"

#include <cstdio>
#include <string>

#include "platform/render/FrameData.h"
#include "platform/render/QuadPainter.h"

namespace hr {

void paintDebugOverlay(const DebugStats& s, const Font* font, FrameData& frame) {
    char lines[4][96];
    // 20 ms gives 50 fps; a zero time, before anything is measured, shows 0 instead of dividing by
    // it.
    float fps = s.frameMs > 0 ? 1000.0f / s.frameMs : 0;
    std::snprintf(lines[0], sizeof lines[0], "frame %.1f ms (%.0f fps)", s.frameMs, fps);
    std::snprintf(lines[1], sizeof lines[1], "draw calls %d", s.drawCalls);
    std::snprintf(lines[2], sizeof lines[2], "objects %zu  meshes %zu  particles %zu", s.objects, s.instances,
                  s.particles);
    std::snprintf(lines[3], sizeof lines[3], "tweens %zu", s.tweens);

    QuadPainter painter(frame.screen, font);
    const float size = 24, lineHeight = 30, left = 16, top = frame.canvas.y - 16;
    // On a canvas 720 high, top is 704 and the panel spans 572 to 712, enclosing text from 584 to
    // 704.
    painter.shape({8, top - 4 * lineHeight - 12}, {600, top + 8}, {0, 0, 0, 0.55f}, QuadKind::Rounded, 10);
    TextStyle style;
    style.size = size;
    style.alignX = 0;
    style.color = {1, 1, 0.6f, 1};
    for (int i = 0; i < 4; ++i) {
        float y = top - lineHeight * static_cast<float>(i);
        painter.text(lines[i], {left, y - lineHeight}, {590, y}, style, false);
    }
}

}  // namespace hr
