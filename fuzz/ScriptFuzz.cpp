// Scripts for the headless runner: any bytes give actions or a message, never a crash; every
// accepted number is finite and in its range.
#include <cmath>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto actions = hr::parseScript(text, "fuzz.json", error);
    if (actions.has_value() == !error.empty()) __builtin_trap();
    if (!actions) return 0;
    double last = 0;
    for (const hr::ScriptAction& a : *actions) {
        if (!(a.at >= last && a.at <= hr::kMaxScriptSeconds)) __builtin_trap();
        if (!std::isfinite(a.axes.x) || !std::isfinite(a.axes.y) || !std::isfinite(a.screen.x) ||
            !std::isfinite(a.screen.y) || !(a.timeScale >= 0 && a.timeScale <= hr::kMaxTimeScale))
            __builtin_trap();
        last = a.at;
    }
    return 0;
}
