#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>

namespace hr {

namespace {

template <class T>
bool parseAll(std::string_view text, T& out) {
    // from_chars already refuses spaces, "+" and "0x"; the first character check keeps ".5" and
    // "-.5" out, which read as typing mistakes on a command line.
    size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digit || text[digit] < '0' || text[digit] > '9') return false;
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
    double v;
    if (!parseAll(text, v) || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace hr
