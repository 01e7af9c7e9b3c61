// Input scripts for the headless runner: a JSON list of {"at": seconds, <one action>}.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace hr {

// Scripts are read like every JSON input (platform/core/StrictJson.h) and hold numbers in these
// ranges: "at" from 0 to the longest run, stick axes from -1 to 1, a time scale from 0 to 100.
inline constexpr double kMaxScriptSeconds = 1'000'000;
inline constexpr double kMaxTimeScale = 100;
inline constexpr float kMaxScreenCoordinate = 100'000;
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;

struct ScriptAction {
    enum class Kind { Stick, Call, Key, Pointer, TimeScale };
    double at = 0;  // unscaled seconds since the run began
    Kind kind = Kind::Stick;
    Vec2 axes{};       // stick
    Vec2 screen{};     // pointer
    std::string text;  // call: "Type.operation"; pointer: "down" | "drag" | "up"
    Key key{};         // key
    float timeScale = 1;
};

// Actions sorted by time (ties keep file order); nullopt with a message naming the file and entry.
std::optional<std::vector<ScriptAction>> parseScript(const std::string& jsonText, const std::string& file,
                                                     std::string& error);

}  // namespace hr
