/*
 * Checks the rectangles that widgets get on the canvas from their anchors, pivot, position, size
 * and scale. A table drives the first test: each case builds its own fixture, places an optional
 * parent and then the child, and compares widgetRect with corners worked out by hand. The later
 * tests build small trees themselves to cover plain parents, zero scale, another canvas size, a
 * safe area and the order in which forEachWidget visits widgets.
 */
#include <gtest/gtest.h>

#include <optional>

#include "UiFixture.h"

namespace hr {
namespace {

using test::Place;
using test::UiFixture;

// The four edges are separate non-fatal checks, so a wrong rectangle reports every edge that is
// off. The 0.001 px tolerance absorbs float rounding.
void expectRect(Rect got, Rect want, const char* what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

struct LayoutCase {
    const char* name;
    std::optional<Place> parent;
    Place child;
    Rect expected;
};

// Canvas 720 x 1280, y up. The parent panel in the nested cases sits at (100, 100)-(500, 400).
const Place kPanel{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}};

// Along each axis the extent is the anchor span plus the size, times the scale, and the pivot
// point sits at the pivot's fraction of the span plus the position. For the bottom bar pivoted at
// its left end: span 720, size -20, so 700 wide from 0 + 10, giving 10 to 710. Under a 2x parent
// sizes double: the panel reaches x = 900, and a 50 px child at its right edge starts at 900 - 100
// = 800.
const LayoutCase kCases[] = {
    {"centred on the canvas", {}, {}, {{310, 590}, {410, 690}}},
    {"bottom-left corner with an offset", {}, {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}}, {{20, 30}, {220, 130}}},
    {"top-right corner, pivot at the corner",
     {},
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 60}},
     {{630, 1210}, {710, 1270}}},
    {"stretched over the canvas", {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, {{0, 0}, {720, 1280}}},
    {"stretched with a 20 px inset", {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40}}, {{20, 20}, {700, 1260}}},
    {"bottom bar stretched across", {}, {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 200}}, {{0, 0}, {720, 200}}},
    {"bottom bar pivoted at its left end", {}, {{0, 0}, {1, 0}, {0, 0}, {10, 0}, {-20, 100}}, {{10, 0}, {710, 100}}},
    {"scaled 2x about a corner pivot",
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 50}, {2, 2}},
     {{360, 640}, {560, 740}}},
    {"scaled 0.5x about its centre",
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}, {0.5f, 0.5f}},
     {{310, 590}, {410, 690}}},
    {"nested: top-right of the panel", kPanel, {{1, 1}, {1, 1}, {1, 1}, {}, {50, 50}}, {{450, 350}, {500, 400}}},
    {"nested: stretched inside the panel",
     kPanel,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}},
     {{110, 110}, {490, 390}}},
    {"nested: centre of the panel with an offset",
     kPanel,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {100, 40}},
     {{250, 180}, {350, 220}}},
    {"nested: the panel's scale carries to the child",
     Place{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}, {2, 2}},
     {{1, 1}, {1, 1}, {1, 1}, {}, {50, 50}},
     {{800, 600}, {900, 700}}},
    {"nested: scales multiply",
     Place{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}, {2, 2}},
     {{1, 1}, {1, 1}, {1, 1}, {}, {50, 50}, {0.5f, 0.5f}},
     {{850, 650}, {900, 700}}},
};

TEST(WidgetLayout, RectFromAnchorsPivotPositionSizeAndScale) {
    for (const LayoutCase& c : kCases) {
        UiFixture f;
        SceneObject* parent = c.parent ? &f.widget("panel", *c.parent) : nullptr;
        SceneObject& child = f.widget("child", c.child, parent);
        expectRect(widgetRect(child), c.expected, c.name);
    }
}

TEST(WidgetLayout, ParentWithoutWidgetMeansTheCanvas) {
    UiFixture f;
    SceneObject& holder = f.scene->create("canvas");
    holder.setLocalScale({3, 3, 1});  // not a widget: its placement plays no part
    // Zero size with anchors at opposite corners fills the whole parent area, so a holder whose 3x
    // scale counted would show in the corners.
    SceneObject& child = f.widget("child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, &holder);
    expectRect(widgetRect(child), {{0, 0}, {720, 1280}}, "stretched under a plain object");
    expectRect(widgetRect(holder), {{0, 0}, {720, 1280}}, "an object without a widget");
}

TEST(WidgetLayout, LayoutRectLeavesScaleOut) {
    UiFixture f;
    // Zero scale shrinks the rectangle to its pivot point (360, 640), while the layout rectangle
    // keeps 200 x 100 about that point: 260 to 460 across.
    SceneObject& panel = f.widget("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}, {0, 0}});
    expectRect(widgetRect(panel), {{360, 640}, {360, 640}}, "popped in from nothing");
    expectRect(widgetLayoutRect(panel), {{260, 590}, {460, 690}}, "its layout");
}

TEST(WidgetLayout, OtherCanvasSize) {
    UiFixture f;
    SceneObject& w = f.widget("w", {{1, 0}, {1, 0}, {1, 0}, {}, {100, 100}});
    expectRect(widgetRect(w, ScreenArea({1080, 1920})), {{980, 0}, {1080, 100}}, "bottom-right on a larger canvas");
}

// A 19.5:9 phone: the canvas 720 x 1558, its safe area clear of a notch above and the home
// bar below.
TEST(WidgetLayout, ScreensKeepToTheSafeAreaAndBackdropsReachTheEdges) {
    UiFixture f;
    // The canvas size, then the lower and upper corners of the safe area: 40 px stay clear below
    // and 1558 - 1470 = 88 px above.
    f.engine.services().screen = ScreenArea({720, 1558}, {0, 40}, {720, 1470});
    SceneObject& pause = f.widget("pause", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 60}});
    SceneObject& bar = f.widget("bar", {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 100}});
    SceneObject& backdrop = f.image("backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    SceneObject& title = f.widget("title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, {100, 50}}, &backdrop);
    // The pivot lies in the middle of the safe area, y = (40 + 1470) / 2 = 755, but the edges
    // scaled towards it are the screen's: the bottom comes to 755 / 2 = 377.5 and the top to 755 +
    // (1558 - 755) / 2 = 1156.5.
    SceneObject& popping = f.widget("popping", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}, {0.5f, 0.5f}});
    expectRect(widgetRect(pause), {{630, 1400}, {710, 1460}}, "the top corner under the notch");
    expectRect(widgetRect(bar), {{0, 40}, {720, 140}}, "the bottom edge above the home bar");
    expectRect(widgetRect(backdrop), {{0, 0}, {720, 1558}}, "a backdrop over the whole screen");
    expectRect(widgetLayoutRect(backdrop), {{0, 0}, {720, 1558}}, "its layout too");
    expectRect(widgetRect(title), {{310, 1420}, {410, 1470}}, "what the backdrop holds keeps to the safe area");
    expectRect(widgetRect(popping), {{180, 377.5f}, {540, 1156.5f}}, "a backdrop scaled about its pivot");
    EXPECT_EQ(topWidgetAt(*f.scene, {360, 10}), &backdrop) << "it takes the pointer at the screen's edge";
    std::vector<Rect> painted;
    forEachWidget(*f.scene, [&](SceneObject& o, Widget&, const Rect& r) {
        if (&o == &backdrop) painted.push_back(r);
    });
    // Fatal, because painted[0] is read next; a size of one also shows that the backdrop is
    // visited once.
    ASSERT_EQ(painted.size(), 1u);
    expectRect(painted[0], {{0, 0}, {720, 1558}}, "and is drawn to the edges");
}

TEST(WidgetLayout, DrawOrderIsParentThenChildrenThenLaterRoots) {
    UiFixture f;
    SceneObject& a = f.widget("a", {});
    f.widget("a1", {}, &a);
    SceneObject& hidden = f.widget("hidden", {}, &a);
    f.widget("under hidden", {}, &hidden);
    // Only the parent is switched off, yet its child must drop out of the order with it.
    hidden.setActive(false);
    f.widget("a2", {}, &a);
    f.scene->create("plain");  // no widget: not visited
    f.widget("b", {});
    std::vector<std::string> order;
    forEachWidget(*f.scene, [&](SceneObject& o, Widget&, const Rect&) { order.push_back(o.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b"}));
}

}  // namespace
}  // namespace hr
