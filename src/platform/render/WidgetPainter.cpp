/*
 * Turns the scene's widgets into calls on a QuadPainter. Each visited widget may give an image
 * quad, then its text, then the two circles of a joystick, in that order. Sprite names resolve
 * through one constant table that isKnownSprite also searches, so the check and the painting agree
 * on which names exist.
 */
#include "platform/render/WidgetPainter.h"

#include <algorithm>
#include <array>

#include "platform/scene/Scene.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

struct Sprite {
    std::string_view name;
    QuadKind kind;
};
constexpr std::array<Sprite, 7> kSprites{{{"", QuadKind::Solid},
                                          {"rounded", QuadKind::Rounded},
                                          {"circle", QuadKind::Circle},
                                          {"disc", QuadKind::Disc},
                                          {"ring", QuadKind::Ring},
                                          {"banded", QuadKind::Banded},
                                          {"faceted", QuadKind::Faceted}}};

const Sprite* findSprite(std::string_view name) {
    for (const Sprite& s : kSprites)
        if (s.name == name) return &s;
    return nullptr;
}

bool live(const Component* c) { return c && c->isActiveAndEnabled(); }

// A button that cannot be pressed is greyed; one held down is darker.
Color buttonTint(const SceneObject& o, Color c) {
    const Button* b = o.getComponent<Button>();
    // Without a live button on the same object the colour passes through unchanged, so plain
    // images can use this too.
    if (!live(b)) return c;
    if (!b->interactable) {
        // Each channel moves 70% of the way to the plain mean, and alpha loses a fifth. Opaque red
        // (1, 0, 0) has a mean of 0.33 and becomes about (0.53, 0.23, 0.23) with alpha 0.8.
        float grey = (c.r + c.g + c.b) / 3;
        return {lerp(c.r, grey, 0.7f), lerp(c.g, grey, 0.7f), lerp(c.b, grey, 0.7f), c.a * 0.8f};
    }
    if (b->pressed) return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
    return c;
}

float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

bool isKnownSprite(std::string_view sprite) { return findSprite(sprite) != nullptr; }

void paintWidgets(const Scene& scene, QuadPainter& painter,
                  const std::function<void(std::string_view, std::string_view)>& warn) {
    // One reference in the visitor, small enough that std::function keeps it without the heap.
    struct {
        const ScreenArea& screen;
        QuadPainter& painter;
        const std::function<void(std::string_view, std::string_view)>& warn;
    } with{scene.services().screen, painter, warn};
    forEachWidget(scene, [&with](SceneObject& o, Widget&, const Rect& r) {
        // Scale of the widget on screen against its laid-out size, for text and corners.
        Rect layout = widgetLayoutRect(o, with.screen);
        // Height decides; width serves when the laid-out height is zero, and 1 when both are, so
        // nothing divides by zero. A widget laid out 100 high and shown 150 high gives 1.5.
        float scale = layout.size().y > 0   ? r.size().y / layout.size().y
                      : layout.size().x > 0 ? r.size().x / layout.size().x
                                            : 1.0f;
        if (const Image* image = o.getComponent<Image>(); live(image) && image->color.a > 0) {
            const Sprite* sprite = findSprite(image->sprite);
            // The caller may pass an empty function. An unknown name still paints, as a solid
            // rectangle.
            if (!sprite && with.warn) with.warn(image->sprite, o.name());
            QuadKind kind = sprite ? sprite->kind : QuadKind::Solid;
            // Capped at half the shorter side so that the corners cannot overlap: a 200 by 40
            // rectangle at scale 1 gets 20, not 28.
            float radius = std::min(28.0f * scale, 0.5f * std::min(r.size().x, r.size().y));
            with.painter.shape(r.min, r.max, buttonTint(o, image->color), kind, radius);
        }
        if (const TextLabel* label = o.getComponent<TextLabel>(); live(label) && !label->text.empty()) {
            TextStyle style;
            style.size = label->fontSize * scale;
            // The label keeps its own colour; the button tint goes to the image only.
            style.color = label->color;
            // Any value other than "left" or "right" centres the text.
            style.alignX = label->align == "left" ? 0.0f : label->align == "right" ? 1.0f : 0.5f;
            // Light text gets a thin dark edge so it reads over the bright field and sky.
            style.outline = luminance(label->color) > 0.6f ? 0.06f : 0.0f;
            with.painter.text(label->text, r.min, r.max, style);
        }
        if (const Joystick* stick = o.getComponent<Joystick>(); live(stick) && stick->dragging) {
            float rad = stick->radius;
            Vec2 c = stick->centre;
            with.painter.shape(c - Vec2{rad, rad}, c + Vec2{rad, rad}, {1, 1, 1, 0.22f}, QuadKind::Circle);
            // With radius 100, horizontal 0.5 and vertical 0, the knob's middle lies 50 along x
            // from the centre and the knob is 90 across. Both circles follow the stick's own
            // centre, not the widget's rectangle.
            Vec2 knob = c + Vec2{stick->horizontal, stick->vertical} * rad;
            float k = rad * 0.45f;
            with.painter.shape(knob - Vec2{k, k}, knob + Vec2{k, k}, {1, 1, 1, 0.7f}, QuadKind::Circle);
        }
    });
}

}  // namespace hr
