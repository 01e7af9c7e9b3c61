// The game in a window (or rendered offscreen for --screenshot).
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace hr {

int runWindowedGame(const CommandLine& cmd, std::ostream& err);

}  // namespace hr
