// Plays levels with the autoplayer in-process, from an empty store, and tells for each level
// how long it took to win it (game seconds from its first load, retries included).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "levelflow/GameState.h"

namespace hr::test {

inline const std::filesystem::path kScenes = std::filesystem::path(HR_SOURCE_DIR) / "content" / "scenes";

// The home meadow the level tests' scripts drive, on the base alone.
inline const std::filesystem::path kMeadow = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "data" / "meadow.json";

// The level of scene file `level` (a level, or "meadow.json") with every number on a world
// sign (its gate's price) made `price`: the scenes are copied to a folder of their own with
// that one change.
inline std::filesystem::path levelAtPrice(const std::string& level, int price) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("hayrush-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(price));
    fs::create_directories(dir);
    std::vector<fs::path> files{kMeadow};
    for (const auto& file : fs::directory_iterator(kScenes)) files.push_back(file.path());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        nlohmann::json scene = nlohmann::json::parse(in);
        if (file == kMeadow) scene["extends"] = "base.json";
        std::function<void(nlohmann::json&)> raise = [&](nlohmann::json& j) {
            if (j.is_object() && j.value("type", "") == "WorldText" && j.contains("text") && j["text"].is_string()) {
                const std::string text = j["text"];
                if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
                    j["text"] = std::to_string(price);
            }
            if (j.is_structured())
                for (auto& child : j) raise(child);
        };
        raise(scene);
        std::ofstream(dir / file.filename()) << scene.dump();
    }
    return dir / level;
}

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
