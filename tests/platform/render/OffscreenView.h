// The view and picture a pixel test draws into, offscreen with Mesa. Call from SetUp: it skips
// the test when no GL context can be made at all.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/GameView.h"
#include "platform/backend/GlFramebuffer.h"
#include "platform/backend/GlWindow.h"

namespace hr::test {

inline void openOffscreenView(std::unique_ptr<GameView>& view, GlFramebuffer& target, int width, int height) {
    prepareOffscreenDrivers();
    std::string error;
    view = GameView::open({width, height, false, true}, error);
    if (!view) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
    ASSERT_TRUE(target.create(width, height, error)) << error;
}

}  // namespace hr::test
