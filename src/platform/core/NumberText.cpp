#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace hr {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "-"? digits ("." digits)? and nothing else: no spaces, no "+" in front, no ".5" or "5.", no
// exponent, no hex, no "inf" or "nan".
bool plainDecimal(std::string_view t) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && digit(t[i])) ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (!digits()) return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

template <class T>
bool parseAll(std::string_view text, T& out) {
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= first || !digit(text[first])) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool parseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    int64_t v;
    if (!parseAll(text, v) || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseWholeNumber(std::string_view text, uint64_t& out) {
    return (text.empty() || text[0] != '-') && parseAll(text, out);
}

bool parseDecimal(std::string_view text, double min, double max, double& out) {
    if (!plainDecimal(text)) return false;
    // strtod rather than from_chars, which the browser build's library lacks for floats; the
    // text is checked above, so it reads all of it.
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace hr
