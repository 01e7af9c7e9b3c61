/*
 * Reads a content file as text within a size limit, parses it strictly, and turns a failure of
 * either step into a ContentError.
 */
#include "platform/content/JsonFile.h"

#include <algorithm>

#include "platform/content/ContentError.h"
#include "platform/core/StrictJson.h"

namespace hr {

Json readJsonFile(const std::filesystem::path& file, size_t maxBytes, size_t* bytes) {
    std::string text, error;
    if (!readFileText(file, maxBytes, text, error)) failContent(file, {}, error);
    StrictJson parsed = parseStrictJson(text);
    if (!parsed) failContent(file, {}, parsed.error);
    // Written only once the parse has succeeded; on a failure the caller's variable is left alone.
    if (bytes) *bytes = text.size();
    return std::move(parsed.value);
}

// A misspelt key stops the load with a list of the known ones instead of being silently ignored.
void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::filesystem::path& file,
               std::string_view where) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string known;
            for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
            failContent(file, where, "unknown key " + inQuotes(key) + " (known keys: " + known + ")");
        }
}

std::string shortDump(const Json& value) { return jsonExcerpt(value); }

}  // namespace hr
