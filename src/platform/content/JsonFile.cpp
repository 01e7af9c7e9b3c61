/*
 * Reads JSON content files under a size limit and turns a failed read or parse into a ContentError
 * naming the file. One reader parses on each call; the other still reads the text each time but
 * shares the earlier parsed value while that text is unchanged.
 */
#include "platform/content/JsonFile.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/content/ContentError.h"
#include "platform/core/StrictJson.h"

namespace hr {

Json readJsonFile(const std::filesystem::path& file, size_t maxBytes, size_t* bytes) {
    std::string text, error;
    if (!readFileText(file, maxBytes, text, error)) failContent(file, {}, error);
    StrictJson parsed = parseStrictJson(text);
    if (!parsed) failContent(file, {}, parsed.error);
    if (bytes) *bytes = text.size();
    return std::move(parsed.value);
}

namespace {

struct ParsedFile {
    std::string text;
    std::shared_ptr<const Json> value;
};
// More files than the game's content holds are only seen by tests and tools writing their own.
constexpr size_t kMostParsedFiles = 512;

}  // namespace

std::shared_ptr<const Json> readJsonFileOnce(const std::filesystem::path& file, size_t maxBytes, size_t* bytes) {
    static std::mutex mutex;
    static std::unordered_map<std::string, ParsedFile> parsed;
    std::string text, error;
    if (!readFileText(file, maxBytes, text, error)) failContent(file, {}, error);
    // The file is read before the lock is taken, but parsing happens under it, so two threads
    // asking for the same new text parse it once.
    std::lock_guard lock(mutex);
    auto it = parsed.find(file.native());
    if (it == parsed.end() || it->second.text != text) {
        StrictJson fresh = parseStrictJson(text);
        if (!fresh) failContent(file, {}, fresh.error);
        // Only a new path can empty the cache; a changed file replaces its own entry. Values
        // already handed out survive through their shared_ptr.
        if (it == parsed.end() && parsed.size() >= kMostParsedFiles) parsed.clear();
        it = parsed
                 .insert_or_assign(file.native(),
                                   ParsedFile{std::move(text), std::make_shared<const Json>(std::move(fresh.value))})
                 .first;
    }
    // Taken from the cached entry because `text` may have been moved into it above.
    if (bytes) *bytes = it->second.text.size();
    return it->second.value;
}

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
