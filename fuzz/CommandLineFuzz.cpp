// The game's command line and the field benchmark's settings: one argument per line of the
// input. Any arguments give a command line or a message, never a crash; accepted numbers stay
// in range.
#include <cmath>

#include "FieldParams.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    for (size_t at; (at = all.find('\n')) != std::string_view::npos; all.remove_prefix(at + 1))
        args.emplace_back(all.substr(0, at));
    if (!all.empty()) args.emplace_back(all);

    std::string error;
    hr::FieldParams params;
    if (hr::parseFieldParams(args, params, error) && (!std::isfinite(params.seconds) || params.seconds <= 0 ||
                                                      params.patches < 0 || params.tweens < 0 || params.fires < 0))
        __builtin_trap();
    error.clear();
    auto cmd = hr::parseCommandLine(args, error);
    if (cmd.has_value() == !error.empty()) __builtin_trap();
    if (!cmd) return 0;
    if (cmd->seconds && !(*cmd->seconds >= 0 && *cmd->seconds <= hr::kMaxRunSeconds)) __builtin_trap();
    if (cmd->frames && !(*cmd->frames >= 0 && *cmd->frames <= hr::kMaxRunFrames)) __builtin_trap();
    if (cmd->sampleFrames < 0) __builtin_trap();
    return 0;
}
