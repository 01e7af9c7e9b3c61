// Input scripts for the headless runner: a JSON list of {"at": seconds, <one action>}.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace hr {

struct ScriptAction {
    enum class Kind { Stick, Call, Key, Pointer, TimeScale };
    double at = 0;  // unscaled seconds since the run began
    Kind kind = Kind::Stick;
    Vec2 axes{};          // stick
    Vec2 screen{};        // pointer
    std::string text;     // call: "Type.operation"; pointer: "down" | "drag" | "up"
    Key key{};            // key
    float timeScale = 1;
};

// Actions sorted by time (ties keep file order); nullopt with a message naming the file and entry.
std::optional<std::vector<ScriptAction>> parseScript(const std::string& jsonText, const std::string& file,
                                                     std::string& error);

}  // namespace hr
