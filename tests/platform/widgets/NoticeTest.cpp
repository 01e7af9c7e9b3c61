// Notices from outside any scene wait for screens, show near the top for a while, then go.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace hr {
namespace {

using test::at;
using test::UiFixture;

// Objects already marked for destruction can still be in the scene's list, so they are filtered
// out. Texts come in the list's order, which the test compares with the order of the queue.
std::vector<std::string> noticesOnScreen(const Scene& scene) {
    std::vector<std::string> out;
    for (SceneObject* o : scene.objects())
        if (o->name() == "Notice" && !o->isDestroying()) out.push_back(o->getComponent<TextLabel>()->text);
    return out;
}

TEST(Notices, WaitForAScreenThenShowForAFewSecondsWithoutTakingThePointer) {
    UiFixture f;  // no widgets yet: a scene like the loading scene
    f.engine.services().notices = {"first", "second"};
    f.frames(3);
    EXPECT_TRUE(noticesOnScreen(*f.scene).empty());
    EXPECT_EQ(f.engine.services().notices.size(), 2u) << "kept for a scene with screens";

    auto next = std::make_unique<Scene>(f.engine.services(), 2, "menu");
    next->system<ScreenSystem>();
    f.engine.setScene(std::move(next));
    // The move leaves next empty, so the scene is reached through the engine from here on.
    Scene& menu = *f.engine.scene();
    // One widget is enough to make the scene count as having screens, which lets the queued
    // notices out on the next frame.
    placeWidget(menu.create("Title"), at({0, 0}, {720, 1280}));
    f.frames(1);
    EXPECT_EQ(noticesOnScreen(menu), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(f.engine.services().notices.empty());

    Rect first = widgetRect(*menu.find("Notice"));
    EXPECT_GT(first.min.y, kCanvasSize.y * 0.6f) << "in the upper screen, above the joystick's area";
    EXPECT_LE(first.max.y, kCanvasSize.y);
    EXPECT_EQ(topWidgetAt(menu, first.centre()), nullptr) << "a label lets taps through";
    std::vector<SceneObject*> shown;
    for (SceneObject* o : menu.objects())
        if (o->name() == "Notice") shown.push_back(o);
    // With y up, below means that the second notice's top edge is no higher than the first one's
    // bottom edge.
    EXPECT_LE(widgetRect(*shown[1]).max.y, first.min.y) << "the second below the first";

    // Stops just short of the display time; the further 0.2 s then carries the clock past it.
    f.seconds(kNoticeSeconds - 0.1);
    EXPECT_EQ(noticesOnScreen(menu).size(), 2u);
    f.seconds(0.2);
    EXPECT_TRUE(noticesOnScreen(menu).empty());
}

}  // namespace
}  // namespace hr
