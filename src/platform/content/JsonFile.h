// Reading content files as JSON, with the checks every content reader shares.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

// Parses a file of at most `maxBytes` strictly (platform/core/StrictJson.h); throws ContentError
// naming the file, and the line and column of a syntax error. `bytes` receives the file's size.
Json readJsonFile(const std::filesystem::path& file, size_t maxBytes, size_t* bytes = nullptr);
// The same, but a file whose bytes are those it had when last read is not parsed again: every
// scene reads the templates anew. The reads, checks and messages are those of readJsonFile.
std::shared_ptr<const Json> readJsonFileOnce(const std::filesystem::path& file, size_t maxBytes,
                                             size_t* bytes = nullptr);

// Throws ContentError for the first key of `object` that is not in `allowed`.
void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::filesystem::path& file,
               std::string_view where);

// A short rendering of a value for messages; long values are cut.
std::string shortDump(const Json& value);

}  // namespace hr
