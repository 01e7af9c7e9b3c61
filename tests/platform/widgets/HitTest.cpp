/*
 * Checks which widget topWidgetAt() finds under a point. HitScene overlaps two images and puts a
 * child on one of them; the tests switch widgets off, make them see-through or scale them and ask
 * again. A null result means that no widget there takes the pointer.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace hr {
namespace {

using test::at;
using test::UiFixture;

TEST(HitTest, ContainsCountsEdgesAsInside) {
    Rect r{{10, 20}, {110, 70}};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {{{10, 20}, true},      {{110, 70}, true},    {{60, 45}, true},    {{9.9f, 45}, false},
                 {{110.1f, 45}, false}, {{60, 19.9f}, false}, {{60, 70.1f}, false}};
    for (const Case& c : cases) EXPECT_EQ(contains(r, c.p), c.inside) << c.p.x << ", " << c.p.y;
}

// back and front share the square from 200 to 400, so (300, 300) tells which is on top; (20, 20)
// is on badge as well as back.
struct HitScene : UiFixture {
    SceneObject& back = image("back", at({0, 0}, {400, 400}));
    SceneObject& front = image("front", at({200, 200}, {400, 400}));     // later sibling: on top
    SceneObject& badge = image("badge", at({10, 10}, {50, 50}), &back);  // child: over its parent
};

TEST(HitTest, TopWidgetFollowsDrawOrder) {
    HitScene f;
    struct Case {
        Vec2 p;
        const char* want;
    } cases[] = {{{100, 100}, "back"},
                 {{300, 300}, "front"},
                 {{500, 500}, "front"},
                 {{20, 20}, "badge"},
                 {{700, 1200}, nullptr}};
    for (const Case& c : cases) {
        SceneObject* hit = topWidgetAt(*f.scene, c.p);
        if (c.want) {
            ASSERT_NE(hit, nullptr) << c.want;
            EXPECT_EQ(hit->name(), c.want);
        } else {
            EXPECT_EQ(hit, nullptr);
        }
    }
}

TEST(HitTest, InactiveAndSeeThroughWidgetsLetThePointerPass) {
    HitScene f;
    Vec2 overlap{300, 300};
    f.front.setActive(false);
    EXPECT_EQ(topWidgetAt(*f.scene, overlap), &f.back);
    f.front.setActive(true);
    f.front.getComponent<Image>()->color.a = 0;
    EXPECT_EQ(topWidgetAt(*f.scene, overlap), &f.back) << "an invisible image";
    // Disabled before its alpha goes back to 1, so the next check rests on the disabled state and
    // not on transparency.
    f.front.getComponent<Image>()->setEnabled(false);
    f.front.getComponent<Image>()->color.a = 1;
    EXPECT_EQ(topWidgetAt(*f.scene, overlap), &f.back) << "a disabled image";

    SceneObject& label = f.widget("label", at({0, 0}, {720, 1280}));
    label.addComponent<TextLabel>().text = "Level 3";
    EXPECT_EQ(topWidgetAt(*f.scene, {100, 100}), &f.back) << "labels do not take the pointer";

    f.back.setActive(false);  // its child goes too
    EXPECT_EQ(topWidgetAt(*f.scene, {20, 20}), nullptr);
}

TEST(HitTest, ScaledWidgetIsHitWhereItIsDrawn) {
    UiFixture f;
    // Centred at (360, 640) on a 720 x 1280 screen, 100 wide and scaled by 2: it spans x 260 to
    // 460 and y 540 to 740, against 310 to 410 and 590 to 690 unscaled.
    SceneObject& b = f.image("b", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}, {2, 2}});
    EXPECT_EQ(topWidgetAt(*f.scene, {270, 550}), &b);  // inside only because of the scale
    b.setLocalScale({0, 0, 1});
    EXPECT_EQ(topWidgetAt(*f.scene, {330, 610}), nullptr);
    // contains() counts edges as inside, so a rectangle shrunk to this one point would still hold
    // it; zero scale has to be a miss of its own.
    EXPECT_EQ(topWidgetAt(*f.scene, {360, 640}), nullptr) << "scaled to nothing, even at its pivot";
}

}  // namespace
}  // namespace hr
