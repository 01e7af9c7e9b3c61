#include "platform/core/Log.h"

#include <cstdio>

namespace hr {

void Log::write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (auto& [id, l] : listeners_) l(line);
}

int Log::addListener(Listener l) {
    listeners_.emplace_back(nextId_, std::move(l));
    return nextId_++;
}

void Log::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace hr
