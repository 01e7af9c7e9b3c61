// Reading content files as JSON, with the checks every content reader shares.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

// Parses a file; throws ContentError naming the file, and the line and column of a syntax error.
Json readJsonFile(const std::filesystem::path& file);

// Throws ContentError for the first key of `object` that is not in `allowed`.
void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::filesystem::path& file,
               std::string_view where);

// A short rendering of a value for messages; long values are cut.
std::string shortDump(const Json& value);

}  // namespace hr
