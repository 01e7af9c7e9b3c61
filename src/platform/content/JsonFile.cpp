#include "platform/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/content/ContentError.h"

namespace hr {

namespace {

// nlohmann's message is "[json.exception.parse_error.101] parse error at <where>: <reason>";
// we say where ourselves and keep the reason.
std::string parseReason(const std::string& what) {
    size_t start = what.find("] ");
    size_t colon = what.find(": ", start == std::string::npos ? 0 : start);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The parser keeps the last of two equal keys; in hand-written content that is a mistake.
struct DuplicateKey {
    std::string key;
    std::string lastName;  // the last "name" value before it, to find the place
};

Json parseRejectingDuplicateKeys(const std::string& text) {
    std::vector<std::set<std::string>> open;
    bool nameNext = false;
    std::string lastName;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                open.pop_back();
                break;
            case Json::parse_event_t::key: {
                const std::string& key = parsed.get_ref<const std::string&>();
                if (!open.back().insert(key).second) throw DuplicateKey{key, lastName};
                nameNext = key == "name";
                break;
            }
            case Json::parse_event_t::value:
                if (nameNext && parsed.is_string()) lastName = parsed.get<std::string>();
                nameNext = false;
                break;
            default:
                break;
        }
        return true;
    };
    return Json::parse(text, callback);
}

}  // namespace

Json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) failContent(file, {}, "cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
        return parseRejectingDuplicateKeys(text);
    } catch (const DuplicateKey& d) {
        failContent(file, {},
                    "key \"" + d.key + "\" appears twice in one object" +
                        (d.lastName.empty() ? std::string() : " (after \"name\": \"" + d.lastName + "\")"));
    } catch (const Json::parse_error& e) {
        // e.byte counts the characters read, the offending one included.
        size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
        size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
        failContent(file, {},
                    "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                        parseReason(e.what()));
    }
}

void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::filesystem::path& file,
               std::string_view where) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string known;
            for (std::string_view k : allowed) known += (known.empty() ? "" : ", ") + std::string(k);
            failContent(file, where, "unknown key \"" + key + "\" (known keys: " + known + ")");
        }
}

std::string shortDump(const Json& value) {
    std::string s = value.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace hr
