// Files named from outside (the command line, content, scripts) are opened so that nothing can
// hang the game or be written over by mistake: an input must be a regular file (a FIFO would
// block the open for ever, a terminal the read); an output must be a regular file or a new one
// in a folder that exists, and a write that fails (a full disk) is said, not dropped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hr {

inline constexpr std::string_view kNotARegularFile = "is not a regular file";

// Opens `file` for reading; -1 with `error` when it cannot be read or is not a regular file
// (kNotARegularFile). The caller closes the descriptor.
int openRegularFile(const std::filesystem::path& file, std::string& error);

// Empty when `file` may be written (a regular file, or none yet in a folder that exists and
// can be written); else why not: "is not a regular file", "no folder ...".
std::string outputProblem(const std::filesystem::path& file);

// Writes `bytes` as the whole of `file`, checked to the last byte and the close.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace hr
