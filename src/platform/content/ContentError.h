// Bad content: one message naming the file, the object and the problem.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/StrictJson.h"

namespace hr {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "file: object "name": problem"; the object part is left out when `object` is empty.
[[noreturn]] inline void failContent(const std::filesystem::path& file, std::string_view object,
                                     std::string_view problem) {
    std::string msg = file.generic_string() + ": ";
    if (!object.empty()) msg += std::string(object) + ": ";
    msg += problem;
    throw ContentError(msg);
}

inline std::string objectLabel(std::string_view name) { return "object " + inQuotes(name); }

}  // namespace hr
