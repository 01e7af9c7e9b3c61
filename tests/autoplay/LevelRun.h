// Plays levels with the autoplayer in-process, from an empty store, and tells for each level
// how long it took to win it (game seconds from its first load, retries included).
#pragma once

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "levelflow/GameState.h"

namespace hr::test {

struct LevelResult {
    int level = 0;
    std::optional<double> wonAfter;  // nothing: not won within its limit
    int losses = 0;
};

// Plays from `cmd`'s first scene on, level after level, until `levels` have been won or one
// has not been won within `limit(level)` seconds. The last result is the level it stopped on.
inline std::vector<LevelResult> playLevels(CommandLine cmd, int levels, const std::function<double(int)>& limit,
                                           std::string& error) {
    cmd.mode = CommandLine::Mode::Headless;
    cmd.autoplay = true;
    GameSession game(cmd);
    StartHooks hooks;
    hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
    std::ostringstream err;
    std::vector<LevelResult> out;
    if (startGame(game, cmd, err, std::move(hooks))) {
        error = err.str();
        return out;
    }
    long started = 0;
    bool lost = false;
    int index = -1;
    while (static_cast<int>(out.size()) <= levels) {
        if (game.frame(err)) {
            error = err.str();
            break;
        }
        const Scene* scene = game.engine.scene();
        if (!scene) continue;
        if (scene->index() != index && (out.empty() || out.back().wonAfter)) {
            if (static_cast<int>(out.size()) == levels) break;
            index = scene->index();
            out.push_back({index, std::nullopt, 0});
            started = game.framesPlayed;
        }
        LevelResult& now = out.back();
        const double seconds = static_cast<double>(game.framesPlayed - started) / kFrameRate;
        if (state::LevelDone && scene->index() == now.level && !now.wonAfter) now.wonAfter = seconds;
        if (state::LevelFailed && !lost) ++now.losses;
        lost = state::LevelFailed;
        if (!now.wonAfter && seconds > limit(now.level)) break;
    }
    return out;
}

}  // namespace hr::test
