/*
 * Reads a regular file under a byte limit, parses JSON text with checks the library's parser
 * leaves out, and shortens values or text for messages. The library's SAX parser calls
 * StrictReader for each key, value and bracket, and the reader writes the tree and any complaint
 * straight into the StrictJson being returned. A callback that returns false ends the parse, so
 * the error set just before it is the one reported.
 */
#include "platform/core/StrictJson.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/core/FileAccess.h"

namespace hr {

bool readFileText(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error) {
    std::string why;
    const int fd = openRegularFile(file, why);
    if (fd < 0) {
        error = why == kNotARegularFile ? "not a regular file" : "cannot read the file";
        return false;
    }
    text.clear();
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            error = "cannot read the file";
            return false;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
        // Checked after each chunk, so a file of exactly `maxBytes` passes and `text` overshoots
        // by at most one chunk of 65536 bytes.
        if (text.size() > maxBytes) {
            ::close(fd);
            error = "larger than " + std::to_string(maxBytes) + " bytes, the limit for this kind of file";
            return false;
        }
    }
    ::close(fd);
    return true;
}

namespace {

constexpr int kNumberOverflow = 406;  // the library's error id

// nlohmann's message is "[json.exception.parse_error.101] parse error at <where>: <reason>";
// we say where ourselves and keep the reason.
std::string parseReason(const std::string& what) {
    size_t start = what.find("] ");
    // The first ": " after the bracket ends the location; later ones belong to the reason and stay
    // in it.
    size_t colon = what.find(": ", start == std::string::npos ? 0 : start);
    if (colon != std::string::npos) return what.substr(colon + 2);
    return start == std::string::npos ? what : what.substr(start + 2);
}

// Builds the value the way the library's own reader does, without recursion, refusing what
// the library would let through: a repeated key (it keeps the last), and nesting without end.
class StrictReader {
public:
    StrictReader(std::string_view text, StrictJson& out) : text_(text), out_(out) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) {
        if (nameNext_) lastName_ = v;
        return put(std::move(v));
    }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }

    bool start_object(size_t) { return open(Json::object()); }
    bool start_array(size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        // emplace leaves an existing member alone and reports it, which is how a repeat is caught.
        // A new key holds null until put() fills its slot.
        auto [it, fresh] = open_.back()->get_ref<Json::object_t&>().emplace(k, nullptr);
        if (!fresh) {
            out_.error = "key " + inQuotes(k) + " appears twice in one object" + where();
            return false;
        }
        slot_ = &it->second;
        nameNext_ = k == "name";
        return true;
    }

    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The position counts the characters read, the offending one included; a number too
        // large is shown where it starts.
        size_t at = std::min<size_t>(position > 0 ? position - 1 : 0, text_.size());
        // Steps back from the number's last character to its first: in [1e999] the position is 6,
        // so `at` goes from 5 to 1, which is column 2.
        if (e.id == kNumberOverflow && !token.empty()) at -= std::min(at, token.size() - 1);
        size_t line = 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<long>(at), '\n'));
        // At offset 0, `at - 1` would wrap round and search the whole text.
        size_t lineStart = at == 0 ? std::string_view::npos : text_.rfind('\n', at - 1);
        size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
        std::string reason = e.id == kNumberOverflow ? "a number too large for any number type" : parseReason(e.what());
        out_.error =
            "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
        return false;
    }

private:
    std::string where() const {
        return lastName_.empty() ? std::string() : " (after \"name\": " + inQuotes(lastName_) + ")";
    }
    // Stores a scalar or a new empty container as the root, at the end of the open array, or under
    // the latest key. Keys are not counted: [1,{"a":2}] makes 4 values.
    bool put(Json v) {
        ++out_.values;
        // Any value uses up the flag, so the "x" in {"name":["x"]} is not taken for a name.
        nameNext_ = false;
        if (open_.empty()) {
            out_.value = std::move(v);
        } else if (open_.back()->is_array()) {
            open_.back()->get_ref<Json::array_t&>().push_back(std::move(v));
        } else {
            *slot_ = std::move(v);
        }
        return true;
    }
    Json* last() {
        if (open_.empty()) return &out_.value;
        if (open_.back()->is_array()) return &open_.back()->get_ref<Json::array_t&>().back();
        return slot_;
    }
    bool open(Json container) {
        // The root container is level 1, so the 65th nested bracket is refused before anything is
        // stored.
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            out_.error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep" + where();
            return false;
        }
        put(std::move(container));
        // The pointer stays valid while the container is open: values go only into the innermost
        // one, so a parent array cannot grow and move its elements meanwhile.
        open_.push_back(last());
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    StrictJson& out_;
    std::vector<Json*> open_;  // the containers being filled, outermost first
    Json* slot_ = nullptr;     // the member of the innermost object whose key came last
    bool nameNext_ = false;
    std::string lastName_;  // the last "name" value read, to say where a problem is
};

// Adds no more members once `out` is longer than `limit`, but still closes its brackets, so the
// result can overrun and the caller makes the final cut.
void appendExcerpt(const Json& j, std::string& out, size_t limit) {
    auto putString = [&](const std::string& s) {
        // One byte past the limit still shows the caller that a cut is due. Should this split a
        // UTF-8 character, the replace handler keeps dump from throwing.
        Json cut = s.substr(0, limit + 1);
        out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            putString(it.key());
            out += ':';
            appendExcerpt(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size() && out.size() <= limit; ++i) {
            if (i) out += ',';
            appendExcerpt(j[i], out, limit);
        }
        out += ']';
    } else if (j.is_string()) {
        putString(j.get_ref<const std::string&>());
    } else {
        out += j.dump();
    }
}

}  // namespace

bool isFloatNumber(const Json& value) {
    if (!value.is_number()) return false;
    // Integers are compared as doubles too; 1e39 is a finite double but exceeds FLT_MAX, so it is
    // refused.
    const double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
}

std::string textExcerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    // Cut on a character boundary, so that the message stays valid UTF-8.
    size_t n = maxChars - 3;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // With a limit of 40 the cut starts at byte 37; if a two-byte character covers bytes 36 and
    // 37, n drops to 36 and leaves it out whole.
    std::string out(text.substr(0, n));
    out += "...";
    return out;
}

std::string inQuotes(std::string_view text, size_t maxChars) {
    std::string out = "\"";
    out += textExcerpt(text, maxChars);
    out += '"';
    return out;
}

StrictJson parseStrictJson(std::string_view text) {
    StrictJson out;
    StrictReader reader(text, out);
    if (!Json::sax_parse(text.begin(), text.end(), &reader) && out.error.empty()) out.error = "malformed JSON";
    // A failed parse can leave a half-built tree, so callers get null instead; `values` keeps its
    // count.
    if (!out.error.empty()) out.value = nullptr;
    return out;
}

std::string jsonExcerpt(const Json& value, size_t maxChars) {
    std::string s;
    appendExcerpt(value, s, maxChars);
    return s.size() > maxChars ? s.substr(0, maxChars - 3) + "..." : s;
}

}  // namespace hr
