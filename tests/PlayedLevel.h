// A level of the game's own content played headless in-process, from a store in memory: the
// game's start-up as the runner does it, then frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/GameSession.h"
#include "platform/scene/Scene.h"

namespace hr::test {

struct PlayedLevel {
    // `progress` may fill the store before the first scene.
    explicit PlayedLevel(int scene, const std::function<void(GameSession&)>& progress = {}) : cmd(headless(scene)) {
        StartHooks hooks;
        hooks.progressOpened = [progress](GameSession& g) {
            g.engine.services().log.setEcho(false);
            if (progress) progress(g);
        };
        EXPECT_EQ(startGame(game, cmd, err, std::move(hooks)), 0) << err.str();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(game.frame(err), 0) << err.str();
    }
    Scene& scene() { return *game.engine.scene(); }
    SceneObject& object(std::string_view name) { return *scene().find(name); }

    static CommandLine headless(int scene) {
        CommandLine c;
        c.mode = CommandLine::Mode::Headless;
        c.scene = scene;
        return c;
    }

    CommandLine cmd;
    GameSession game{cmd};
    std::ostringstream err;
};

}  // namespace hr::test
