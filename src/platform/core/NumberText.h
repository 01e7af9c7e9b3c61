// Numbers written as text on the command line: plain decimal only. No spaces, no "+", no hex, no
// exponent, no "inf" or "nan", and every value inside the range the caller names.
#pragma once

#include <cstdint>
#include <string_view>

namespace hr {

bool parseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out);
bool parseWholeNumber(std::string_view text, uint64_t& out);
bool parseDecimal(std::string_view text, double min, double max, double& out);

}  // namespace hr
