// Feeds a script's actions into the engine frame by frame (headless runs and screenshots).
#pragma once

#include <string>
#include <vector>

#include "app/Script.h"

namespace hr {

class Engine;

class ScriptPlayer {
public:
    ScriptPlayer() = default;
    // Room for every key at once, so that pressing one in play asks the heap for nothing.
    explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
        keysDown_.reserve(kKeyCount);
    }

    // Applies the actions due by `frameEnd` (unscaled seconds) before that frame runs; a key
    // stays down for one frame. False with a message when a call cannot be made.
    bool apply(Engine& engine, double frameEnd, std::string& error);

private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::vector<Key> keysDown_;
};

// Loads and parses a script file; false with a message naming the file.
bool loadScript(const std::string& path, std::vector<ScriptAction>& out, std::string& error);

}  // namespace hr
