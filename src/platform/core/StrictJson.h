// Every JSON input of the game (scene and template files, animation files, scripts) is read
// the same strict way: a bounded size, a bounded nesting depth, no key twice in one object, and
// no number that overflows. Limits are listed in docs/scene-format.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hr {

using Json = nlohmann::json;

// Brackets inside brackets: deep enough for any hand-written file, shallow enough that the
// readers' recursion stays small.
inline constexpr int kMaxJsonDepth = 64;

// Reads a whole file, but never more than `maxBytes` (so /dev/zero is refused, not swallowed).
// False with `error` ("cannot read the file", "larger than ...").
bool readFileText(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error);

struct StrictJson {
    Json value;
    size_t values = 0;  // every value read, containers included
    std::string error;  // empty when the text was accepted
    explicit operator bool() const { return error.empty(); }
};

// Parses `text`; the error names the line and column of a syntax error or an overflowing
// number, the repeated key, or the depth reached. It never names a file: callers add it.
StrictJson parseStrictJson(std::string_view text);

// A number that a float holds without turning into infinity (within +-3.4e38). Every reader of
// a float asks this, so that no input can slip an infinity into the game.
bool isFloatNumber(const Json& value);
inline constexpr const char* kFloatRange = "within +-3.4e38";

// A short rendering of a value for messages: at most `maxChars` characters, cut with "...",
// without ever rendering the whole of a large value.
std::string jsonExcerpt(const Json& value, size_t maxChars = 60);
// The same for a name or key: the text in double quotes, cut to at most `maxChars` characters.
std::string inQuotes(std::string_view text, size_t maxChars = 40);
std::string textExcerpt(std::string_view text, size_t maxChars);

}  // namespace hr
