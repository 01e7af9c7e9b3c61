/*
 * Prints the line to stderr if echo is on, then calls the listeners.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace hr {

void Log::write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    listeners_.call(line);
}

}  // namespace hr
